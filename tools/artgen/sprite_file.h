#pragma once
#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/result.h"
#include "tools/artgen/canvas.h"

namespace artgen {

// What the game needs to place a sprite: the pivot as a fraction of the rectangle from its
// bottom-left corner, the pixel density, and for 9-slice sprites the border in pixels
// (left, bottom, right, top) that must not stretch.
struct SpriteMeta {
    std::array<float, 2> pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    std::optional<std::array<int, 4>> border;
};

// Writes <dir>/<name>.png and <dir>/<name>.json.
engine::Status WriteSprite(const std::filesystem::path& dir, const std::string& name, const Image& image,
                           const SpriteMeta& meta);

// The JSON text of the metadata file, on its own so tests and tools can compare it.
std::string SpriteMetaJson(const SpriteMeta& meta);

}  // namespace artgen
