#pragma once
#include <cmath>
#include <limits>

#include "engine/core/vector2.h"

namespace engine {

// World-space box of what a renderer draws, for culling against camera views. Starts empty
// (min above max) so the first point added defines it.
struct Aabb2D {
    Vector2 min{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()};
    Vector2 max{-std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};

    bool empty() const { return !(min.x <= max.x && min.y <= max.y); }
    void Add(Vector2 p) {
        min.x = std::fmin(min.x, p.x);
        min.y = std::fmin(min.y, p.y);
        max.x = std::fmax(max.x, p.x);
        max.y = std::fmax(max.y, p.y);
    }
    void Add(const Aabb2D& o) {
        if (o.empty()) return;
        Add(o.min);
        Add(o.max);
    }
    // Touching edges count: a sprite whose edge lies on the view's edge is in view.
    bool Intersects(const Aabb2D& o) const {
        return !empty() && !o.empty() && min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
    Vector2 center() const { return (min + max) * 0.5f; }
    Vector2 size() const { return max - min; }
};

}  // namespace engine
