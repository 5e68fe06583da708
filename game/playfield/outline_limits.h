#pragma once
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/matrix4x4.h"
#include "engine/core/result.h"
#include "engine/core/vector2.h"

namespace engine {
class EdgeCollider2D;
class Transform;
}  // namespace engine

namespace game {

// What a level outline must respect for the run-time code to handle it.
struct OutlineLimits {
    // The border mask is one 256 × 256 pixel sprite at 100 pixels per unit, scaled by 100 and
    // centred on the origin: it can only reproduce outlines within ±128 world units.
    static constexpr float kMaxExtent = 128.0f;
    // The mask's triangles index the densified outline with 16 bits.
    static constexpr size_t kMaxDensifiedPoints = 65536;
    // A dozen screens and more. The wall scan casts two rays every 0.1 units of height when the
    // level starts and the opening scroll crosses the whole height, so a taller outline is a
    // mistake in the level data (usually a wrong scale) rather than a level.
    static constexpr float kMaxHeight = 128.0f;
    // Corners as written in the level data. Shipped outlines have a few dozen. Every corner is
    // a wall edge in the physics world and a piece of the border drawn each frame, and the
    // load checks the outline for crossings and cuts the mask from it: at this many the check
    // and the cut take a few milliseconds and the load well under a second, while an outline
    // of a million points is refused before any of that runs.
    static constexpr size_t kMaxPoints = 2048;
};

// One thing wrong with an outline: the point it is about, when it is about one, and why.
struct OutlineProblem {
    std::optional<size_t> point;
    std::string reason;
};

// The checks every outline must pass, on its points in local units mapped to the world by
// `toWorld`: finite numbers, at most kMaxPoints corners (and the closing repeat), at least three distinct ones, closed
// (the last point repeats the first), within ±kMaxExtent world units, no taller than
// kMaxHeight, at most kMaxDensifiedPoints once densified, and a simple polygon with an area
// that the mask can be cut from. Stops at the first problem that makes the later checks
// meaningless or expensive. Runs in about O(n log n) for n points.
std::vector<OutlineProblem> FindOutlineProblems(std::span<const engine::Vector2> points,
                                                const engine::Matrix4x4& toWorld);

// FindOutlineProblems on the outline traced by a level's edge collider, plus its physics
// layer: the wall scan only sees "Border". Each problem is one error for `file`, placed at the
// collider's object path.
std::vector<engine::Error> CheckOutline(const engine::EdgeCollider2D& edge, std::string_view file);

// The same for outline points kept as data: their pose, the physics layer of their object,
// and where to say the problem is.
std::vector<engine::Error> CheckOutline(std::span<const engine::Vector2> points, const engine::Transform& pose,
                                        int layer, std::string_view file, std::string_view where);

// CheckOutline for every active level outline (LevelSettings) in the loaded world, plus an
// error for an outline object that has no edge collider. The content checker runs it on each
// scene it loads.
std::vector<engine::Error> CheckLevelOutlines(std::string_view file);

}  // namespace game
