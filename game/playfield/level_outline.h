#pragma once
#include <span>
#include <vector>

#include "engine/core/matrix4x4.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/render/rect.h"

namespace engine {
class Transform;
}

namespace game {

// The geometry LevelSettings derives from the level's edge collider, as plain functions of
// points and poses so the content checker and tests can run them without a level scene.
// Everything is 32-bit float on purpose: the camera path, the mask and the water all follow
// these points, and a level must come out the same wherever it is loaded.

// One step of the densified outline, in the outline's own (local) units.
inline constexpr float kOutlineStep = 1000.0f;
// The vertical distance between two wall scan lines, in world units.
inline constexpr float kScanLineSpacing = 0.1f;
// How far a wall scan ray reaches from just outside the outline's box.
inline constexpr float kScanRayLength = 100.0f;
// The centre path keeps every this-many-th scan line (5 world units when none was skipped).
inline constexpr int kCentrePathStride = 50;

// The box around `vertices` placed by a position and a scale, rotation ignored:
// (p.x + s.x × min x, p.y + s.y × min y) to (p.x + s.x × max x, p.y + s.y × max y). No
// vertices give an empty rectangle at the position.
engine::Rect OutlineRect(std::span<const engine::Vector2> vertices, engine::Vector3 position, engine::Vector3 scale);

// Maps each vertex to (p.x + v.x × s.x, p.y + v.y × s.y), in place.
void OffsetOutline(std::span<engine::Vector2> vertices, engine::Vector3 position, engine::Vector3 scale);

// The outline as world points for the mask and the water: each segment's start point and one
// point every kOutlineStep local units along it, stopping before the segment's end, mapped
// through the object's full transform. Zero-length segments add nothing and the last
// segment's end (the repeated first point of a closed outline) is never emitted.
std::vector<engine::Vector2> DensifyOutline(std::span<const engine::Vector2> localPoints,
                                            const engine::Transform& transform);
// The same with the local-to-world mapping given as a matrix.
std::vector<engine::Vector2> DensifyOutline(std::span<const engine::Vector2> localPoints,
                                            const engine::Matrix4x4& toWorld);

// How many points DensifyOutline would emit, without making them; stops counting once past
// `stopAbove` so an absurd outline costs nothing to reject.
size_t DensifiedPointCount(std::span<const engine::Vector2> localPoints, size_t stopAbove);

// The walls met by horizontal scan lines: index i of both lists is one scan line, bottom to top.
struct WallScan {
    std::vector<engine::Vector2> left;
    std::vector<engine::Vector2> right;
};

// Casts, every kScanLineSpacing up from the bottom of `bounds` while below its top, one ray
// from just left of the box towards +x and one from just right of it towards −x, against the
// layers in `layerMask`. A scan line counts only when both rays hit. The height accumulates
// in float, one spacing per line rather than index times spacing, and the lines sit at the
// heights that sum gives.
WallScan ScanWalls(const engine::Rect& bounds, int layerMask);

// Up the left wall and down the right wall.
std::vector<engine::Vector2> WallPolygon(const WallScan& walls);

// The vertical path the camera follows: each scan line's mid-point, eased in from the previous
// line's mid-point by the line's height clamped to [0, 1], keeping every kCentrePathStride-th
// line. Empty when the scan found no wall.
std::vector<engine::Vector2> CentrePath(const WallScan& walls);

// A coarse centre path straight from outline points that are already in world space: points
// at one height (rounded to 2 decimals, ties to even) merge into their mean, the merged
// points are sorted by height and taken ten at a time, and each batch gives its x mid-range
// and the sum of its heights over ten (over ten also for a shorter last batch).
std::vector<engine::Vector2> CoarsePath(std::span<const engine::Vector2> worldPoints);

}  // namespace game
