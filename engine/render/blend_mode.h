#pragma once
#include "engine/serial/reflect.h"

namespace engine {

// How a renderer's pixels combine with what is already drawn. There are no materials: these
// four cover what the game's art needs, and each works the same on the GPU and headless paths.
//   Alpha     — ordinary transparency.
//   Additive  — adds light (glows, sparkles).
//   Multiply  — darkens by the colour, faded by alpha.
//   Overlay   — an approximation of overlay that the fixed blend stages can do: mid grey leaves
//               the picture as it is, white brightens it by half, black darkens it by half.
enum class BlendMode { Alpha, Additive, Multiply, Overlay };

}  // namespace engine

REFLECT_ENUM(engine::BlendMode, Alpha, Additive, Multiply, Overlay)
