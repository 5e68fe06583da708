#pragma once
#include <cmath>
#include <span>
#include <vector>

#include "engine/core/vector2.h"

namespace engine::clip {

// The half-plane a·x + b·y + c >= 0.
struct HalfPlane {
    float a, b, c;
    float Distance(Vector2 p) const { return a * p.x + b * p.y + c; }
    HalfPlane Flipped() const { return {-a, -b, -c}; }
};

inline float Cross(Vector2 u, Vector2 v) { return u.x * v.y - u.y * v.x; }

// The inner side of the edge from -> to of a counter-clockwise polygon (its left side), with a
// unit normal so Distance is a true distance. A zero-length edge gives the all-zero plane.
inline HalfPlane LeftOf(Vector2 from, Vector2 to) {
    float a = from.y - to.y;
    float b = to.x - from.x;
    const float length = std::sqrt(a * a + b * b);
    if (length == 0.0f) return {0.0f, 0.0f, 0.0f};
    a /= length;
    b /= length;
    return {a, b, -(a * from.x + b * from.y)};
}

// One Sutherland–Hodgman step: the part of the convex polygon `in` inside the half-plane, into
// `out` (cleared first). Points within `tolerance` outside the line count as inside (the plane
// is widened by that much), and corners closer than it to the previous one are merged, so
// rounding never leaves near-duplicate corners whose edge would point anywhere.
void ClipToHalfPlane(std::span<const Vector2> in, HalfPlane plane, std::vector<Vector2>& out, float tolerance = 0.0f);

// Barycentric weights of p in the triangle (a, b, c); the triangle must not be degenerate.
struct Barycentric {
    Vector2 a, ab, ac;
    float inverseArea;
    Barycentric(Vector2 a_, Vector2 b_, Vector2 c_) : a(a_), ab(b_ - a_), ac(c_ - a_) {
        inverseArea = 1.0f / Cross(ab, ac);
    }
    void Weights(Vector2 p, float& wa, float& wb, float& wc) const {
        const Vector2 ap = p - a;
        wb = Cross(ap, ac) * inverseArea;
        wc = Cross(ab, ap) * inverseArea;
        wa = 1.0f - wb - wc;
    }
};

}  // namespace engine::clip
