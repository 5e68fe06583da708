#pragma once
#include <cmath>

namespace artgen {

// Sprite-space point or direction in pixels: x to the right, y DOWN (rows of the image), so a
// generator can be read against the picture it draws.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
};

inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
inline Vec2 Normalized(Vec2 v) {
    float l = Length(v);
    return l > 1e-6f ? v / l : Vec2{0.0f, 0.0f};
}
inline Vec2 Abs(Vec2 v) { return {std::fabs(v.x), std::fabs(v.y)}; }
// Rotation by `radians`, clockwise on screen because y points down.
inline Vec2 Rotated(Vec2 v, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
// Unit vector at `radians`, 0 pointing right and pi/2 pointing down the image.
inline Vec2 FromAngle(float radians) { return {std::cos(radians), std::sin(radians)}; }

inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline float SmoothStep(float edge0, float edge1, float v) {
    float t = Clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

inline constexpr float kPi = 3.14159265358979f;

}  // namespace artgen
