#pragma once
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "engine/core/vector2.h"

namespace engine {
class EdgeCollider2D;
class Transform;
}  // namespace engine

namespace game {

// What a shipped level outline must respect for the run-time code to handle it.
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
};

// Checks the outline traced by a level's edge collider as the game will use it: at least three
// distinct finite points, closed (the last point repeats the first), within ±kMaxExtent world
// units, at most kMaxDensifiedPoints points once densified, no taller than kMaxHeight, on the
// "Border" layer the wall scan looks at, and cut into triangles for the mask without meeting
// itself. Each problem is one error for `file`, placed at the collider's object path.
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
