/*
 * Provides a small 2D value type whose arithmetic returns new vectors, while the compound
 * operators and Normalize change the object in place. Simple operations are defined inline; those
 * needing clamping or angle helpers are only declared here.
 */
#pragma once
#include <cmath>

namespace engine {

// A 2D vector. The engine's rules for the edge cases: `normalized` of a vector shorter than
// 1e-5 is zero, `Angle` is unsigned degrees and 0 for (near) zero vectors.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(x * x + y * y); }
    Vector2 normalized() const {
        float m = magnitude();
        // The threshold avoids dividing by a length near zero, which would blow up rounding noise
        // into a direction.
        return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
    }
    void Normalize() { *this = normalized(); }

    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) {
        float dx = a.x - b.x, dy = a.y - b.y;
        return std::sqrt(dx * dx + dy * dy);
    }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);
    // A t outside 0 to 1 extrapolates: from 0 to 10, 1.5 gives 15.
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Lands exactly on the target when it is within maxDelta, so it does not overshoot; a negative
    // maxDelta moves away from it.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta);
    static float Angle(Vector2 from, Vector2 to);
    // Positive when the turn from `from` to `to` is counter-clockwise: right to up gives 90.
    static float SignedAngle(Vector2 from, Vector2 to);
    // A quarter turn counter-clockwise: (1,0) becomes (0,1).
    static Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
    static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 Min(Vector2 a, Vector2 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y)}; }
    static Vector2 Max(Vector2 a, Vector2 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y)}; }
    // Shortens without turning: (3,4) limited to 2.5 becomes (1.5,2).
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);
    // The normal must have unit length. (1,-1) reflected by (0,1) gives (1,1).
    static Vector2 Reflect(Vector2 direction, Vector2 normal);

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    Vector2& operator/=(float s) { x /= s; y /= s; return *this; }
    // Equality is approximate, as the game expects (squared distance below 1e-10).
    bool operator==(Vector2 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    bool operator!=(Vector2 o) const { return !(*this == o); }
};

constexpr Vector2 operator*(float s, Vector2 v) { return {v.x * s, v.y * s}; }

}  // namespace engine
