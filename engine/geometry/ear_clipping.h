#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/vector2.h"

namespace engine {

// How the ear clipper treats corners that make no turn (collinear, repeated, or folding
// straight back).
struct EarClipRules {
    // A corner whose two edges' cross product lies within ±this counts as straight; an ear
    // must turn by more, and a corner of the ring blocks an ear it lies within this of.
    float straightTolerance = 0.0f;
    // Dropped, a straight corner is taken out of the ring when its turn comes, so outlines
    // with repeated and collinear points triangulate cleanly; where it was already the corner
    // of a clipped ear, the triangles on either side meet it in a T. Kept, it waits until it
    // turns; then every corner is a triangle corner and neighbouring triangles share whole
    // edges (which merging them into convex pieces needs), and the last three corners always
    // make a triangle.
    bool dropStraightCorners = true;
};

// Triangulates a simple polygon (either winding, no holes) by ear clipping. Appends
// counter-clockwise index triples into `out`. An outline that crosses itself so that no ear is
// left still gets triangles (the clipping forces its way through), and the result is false so
// the caller can say so.
bool TriangulatePolygon(std::span<const Vector2> polygon, std::vector<uint32_t>& out, const EarClipRules& rules = {});

}  // namespace engine
