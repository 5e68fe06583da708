#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/vector2.h"

namespace engine {

// Triangulates a simple polygon (either winding, no holes) by ear clipping. Appends
// counter-clockwise index triples into `out`. Repeated and collinear points are allowed. A
// self-intersecting outline still gets triangles (the clipping forces its way through) but
// the result returns false so the caller can say so.
bool TriangulatePolygon(std::span<const Vector2> polygon, std::vector<uint32_t>& out);

}  // namespace engine
