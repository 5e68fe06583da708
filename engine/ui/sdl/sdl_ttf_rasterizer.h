#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/ui/font.h"
#include "engine/ui/font_rasterizer.h"

namespace engine {

// Opens a TrueType font from its bytes with SDL_ttf at one pixel size and style. Glyphs are
// read from the bytes as they are drawn, so the bytes must outlive the rasteriser. Null, with
// `error` saying why, when the font library does not start or the font does not open.
std::unique_ptr<FontRasterizer> OpenSdlTtfRasterizer(std::span<const uint8_t> fontFile, int pixelSize, FontStyle style,
                                                     std::string& error);

}  // namespace engine
