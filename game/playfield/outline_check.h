#pragma once
#include <optional>
#include <span>

#include "engine/core/vector2.h"

namespace game {

// Exact sign of the turn a → b → c, that is of (b − a) × (c − a), for float points: +1 for a
// left turn, −1 for a right turn, 0 when the three points lie exactly on one line. Float
// rounding never decides it, so straight runs of a densified outline read as straight.
int OrientationSign(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c);

// Two edges of a closed outline that cross, touch or run along each other, named by the index
// of each edge's first point (edge i runs from point i to the next distinct point).
struct OutlineContact {
    int first = 0;
    int second = 0;
};

// Finds two edges of the closed outline that meet anywhere but at the corner they share, using
// exact tests. A point repeated right after itself counts once. Nothing found means the outline
// is a simple polygon (or has fewer than three distinct points). The points must be finite.
std::optional<OutlineContact> FindOutlineContact(std::span<const engine::Vector2> points);

}  // namespace game
