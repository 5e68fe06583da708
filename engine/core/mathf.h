#pragma once
#include <cmath>
#include <limits>

#include "engine/core/vector2.h"

namespace engine {

// Scalar helpers with the exact rules the game's arithmetic was tuned against. Everything is
// 32-bit float on purpose: the timings and thresholds in the content were found with float
// rounding, and a double here would shift where a chain or a stripe flips over.
class Mathf {
public:
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest positive float, a denormal (about 1.4e-45), not the machine epsilon.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // 0 when a == b, so a degenerate range never divides by zero.
    static float InverseLerp(float a, float b, float value);

    // Below min gives min, otherwise above max gives max. With min > max the result is still
    // defined (min wins for small values), which std::clamp does not promise.
    static float Clamp(float value, float min, float max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    static int Clamp(int value, int min, int max) {
        if (value < min) return min;
        if (value > max) return max;
        return value;
    }
    static float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    // Steps current toward target by at most maxDelta and never past it; a negative maxDelta
    // moves away.
    static float MoveTowards(float current, float target, float maxDelta);

    // Critically damped spring toward target. The forms without deltaTime read
    // Time::deltaTime() (the fixed step inside a fixed update); code that runs outside the
    // frame clock must use the full form and pass its own step.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime);
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                            float maxSpeed);
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime);
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime,
                              float maxSpeed);
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime,
                              float maxSpeed, float deltaTime);

    // |a - b| < max(1e-6 * max(|a|, |b|), 8 * Epsilon): relative for big numbers, a few
    // denormals wide around zero.
    static bool Approximately(float a, float b);

    // Half to even (2.5 -> 2, 3.5 -> 4). NaN gives 0 and values beyond int saturate, so a
    // corrupt number cannot become undefined behaviour.
    static int RoundToInt(float f);
    static int FloorToInt(float f);
    static int CeilToInt(float f);
    // Half to even, as a float.
    static float Round(float f);

    // 1 for zero and positive numbers (also -0), -1 for negative ones.
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    // t wrapped into [0, length].
    static float Repeat(float t, float length);
    // Goes 0 -> length -> 0 as t grows.
    static float PingPong(float t, float length);
    // Shortest signed difference between two angles in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target);
    // Lerp along the shortest way round; the result is not wrapped (350 -> 10 at 0.5 is 360).
    static float LerpAngle(float a, float b, float t);

    static float Min(float a, float b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    static int Max(int a, int b) { return a > b ? a : b; }
    static float Abs(float f) { return std::fabs(f); }
    static int Abs(int v) { return v < 0 ? -v : v; }

    // Smooth 2D gradient noise in [0, 1], 0.5 on every integer lattice point, the same on every
    // machine (a fixed permutation and only exact float operations). Non-finite input gives 0.5.
    static float PerlinNoise(float x, float y);
};

}  // namespace engine
