/*
 * Stores one corner and a size, and works out the edges, centre and hit tests from them at each
 * call, so changing a field leaves nothing else to update.
 */
#pragma once
#include "engine/core/vector2.h"

namespace engine {

// An axis-aligned rectangle by its bottom-left corner and size, as sprite rectangles, texture
// regions and viewports are given (y grows upwards).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    // The corners are not reordered: (2, 1, 5, 3) gives width 3 and height 2, while swapped
    // corners give negative sizes.
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }

    // The right and top edges are outside, so a point on the edge two neighbours share belongs to
    // one of them.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    // Strict comparisons: rectangles that merely touch do not overlap.
    constexpr bool Overlaps(const Rect& o) const {
        return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
    }
    bool operator==(const Rect& o) const = default;
};

}  // namespace engine
