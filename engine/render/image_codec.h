#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/result.h"

namespace engine {

// Pixels as textures hold them: RGBA, 8 bits a channel, the bottom row first.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;
};

// PNG or JPEG bytes to pixels. A broken or unknown file is an error, never a crash.
Result<DecodedImage> DecodeImage(std::span<const uint8_t> bytes);

// Empty output only when the size is not positive or the pixel count does not match.
std::vector<uint8_t> EncodePNG(int width, int height, const Color32* bottomRowFirst);
// Quality 1..100 (values outside are clamped); alpha is dropped, as JPEG has none.
std::vector<uint8_t> EncodeJPG(int width, int height, const Color32* bottomRowFirst, int quality = 75);

}  // namespace engine
