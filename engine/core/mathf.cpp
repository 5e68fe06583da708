#include "engine/core/mathf.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/core/time.h"

namespace engine {
namespace {

// Converts an already integral double to int. NaN becomes 0 and anything beyond the int range
// saturates: a plain cast would be undefined behaviour for those.
int SaturateToInt(double integral) {
    if (std::isnan(integral)) return 0;
    if (integral >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (integral <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(integral);
}

// Half to even without relying on the current floating point rounding mode. Done in double,
// where f - floor(f) is exact for every float.
double RoundHalfEven(double d) {
    double floor = std::floor(d);
    double fraction = d - floor;
    if (fraction > 0.5) return floor + 1.0;
    if (fraction < 0.5) return floor;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

// Ken Perlin's reference permutation; any permutation would do, but this one never changes.
constexpr uint8_t kPermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180,
};

int Hash(int xi, int yi) { return kPermutation[(kPermutation[xi & 255] + yi) & 255]; }

float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Eight gradient directions (axes and diagonals) picked by the hash.
float Gradient(int hash, float x, float y) {
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}

// Lattice index in [0, 256) for any finite coordinate, also huge or negative ones that an int
// cast could not hold.
int LatticeIndex(float floored) {
    int i = static_cast<int>(std::fmod(floored, 256.0f));
    return i < 0 ? i + 256 : i;
}

}  // namespace

float Mathf::InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime) {
    return SmoothDamp(current, target, velocity, smoothTime, Infinity, Time::deltaTime());
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float maxSpeed) {
    return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, Time::deltaTime());
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
    // A paused or zero-length frame moves nothing; letting it through would divide by zero
    // when the spring sits exactly on its target.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float goal = target;
    float maxChange = maxSpeed * smoothTime;
    float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * k;
    float result = target + (change + temp) * k;
    // Never past the target: a spring that would overshoot lands on it and stops.
    if ((goal - current > 0.0f) == (result > goal)) {
        result = goal;
        velocity = 0.0f;
    }
    return result;
}

Vector2 Mathf::SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime) {
    return SmoothDamp(current, target, velocity, smoothTime, Infinity, Time::deltaTime());
}

Vector2 Mathf::SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime,
                          float maxSpeed) {
    return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, Time::deltaTime());
}

Vector2 Mathf::SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime,
                          float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector2 goal = target;
    // The speed limit applies to the length of the change, not to each axis.
    Vector2 change = current - target;
    float maxChange = maxSpeed * smoothTime;
    float sqrDistance = change.sqrMagnitude();
    if (sqrDistance > maxChange * maxChange) change = change / std::sqrt(sqrDistance) * maxChange;
    target = current - change;
    Vector2 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * k;
    Vector2 result = target + (change + temp) * k;
    // Passing the target means the result lies beyond it along the direction of travel.
    Vector2 toTarget = goal - current;
    Vector2 beyond = result - goal;
    if (toTarget.x * beyond.x + toTarget.y * beyond.y > 0.0f) {
        result = goal;
        velocity = Vector2::zero();
    }
    return result;
}

bool Mathf::Approximately(float a, float b) {
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

int Mathf::RoundToInt(float f) { return SaturateToInt(RoundHalfEven(f)); }
int Mathf::FloorToInt(float f) { return SaturateToInt(std::floor(static_cast<double>(f))); }
int Mathf::CeilToInt(float f) { return SaturateToInt(std::ceil(static_cast<double>(f))); }
float Mathf::Round(float f) { return static_cast<float>(RoundHalfEven(f)); }

float Mathf::Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    float fx = std::floor(x);
    float fy = std::floor(y);
    int xi = LatticeIndex(fx);
    int yi = LatticeIndex(fy);
    x -= fx;
    y -= fy;
    float u = Fade(x);
    float v = Fade(y);
    float n00 = Gradient(Hash(xi, yi), x, y);
    float n10 = Gradient(Hash(xi + 1, yi), x - 1.0f, y);
    float n01 = Gradient(Hash(xi, yi + 1), x, y - 1.0f);
    float n11 = Gradient(Hash(xi + 1, yi + 1), x - 1.0f, y - 1.0f);
    float noise = LerpUnclamped(LerpUnclamped(n00, n10, u), LerpUnclamped(n01, n11, u), v);
    // The raw noise lies in [-1, 1]; the clamp only guards the last rounding.
    return Clamp01((noise + 1.0f) * 0.5f);
}

}  // namespace engine
