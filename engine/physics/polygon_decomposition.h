#pragma once
#include <span>
#include <vector>

#include "engine/core/result.h"
#include "engine/core/vector2.h"

namespace engine {

using ConvexPieces = std::vector<std::vector<Vector2>>;

// Splits a simple polygon (any winding, concave allowed, no self-crossings) into convex
// pieces of at most `maxVertices` corners each, wound counter-clockwise. Box2D only collides
// convex polygons of up to 8 corners, so a concave outline or item has to be cut up first.
//
// Ear clipping triangulates; neighbouring pieces are then merged while the result stays
// convex and small enough (Hertel-Mehlhorn), which keeps the piece count near the minimum
// without the cost of an optimal partition. Repeated and collinear corners are dropped first.
// A polygon with fewer than three distinct corners, no area, or crossing edges is an error.
Result<ConvexPieces> DecomposeIntoConvex(std::span<const Vector2> polygon, int maxVertices);

}  // namespace engine
