#pragma once
#include <span>

#include "engine/core/vector2.h"

namespace engine {

// Twice the signed area of a polygon: positive when its corners run counter-clockwise, 0 for
// fewer than three corners. Summed relative to the first corner, so large coordinates do not
// eat the precision.
float SignedDoubleArea(std::span<const Vector2> polygon);

}  // namespace engine
