#include "engine/core/vector2.h"

#include "engine/core/mathf.h"

namespace engine {

// Product of squared lengths below this counts as "a zero vector" for angles.
namespace {
constexpr float kAngleEpsilonSqr = 1e-15f;
}  // namespace

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
    Vector2 toTarget = target - current;
    float sqrDistance = toTarget.sqrMagnitude();
    if (sqrDistance == 0.0f || (maxDelta >= 0.0f && sqrDistance <= maxDelta * maxDelta)) return target;
    return current + toTarget / std::sqrt(sqrDistance) * maxDelta;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < kAngleEpsilonSqr) return 0.0f;
    // Rounding can push the cosine a hair past 1, where acos is NaN.
    float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    float sqrLength = v.sqrMagnitude();
    if (sqrLength <= maxLength * maxLength) return v;
    return v / std::sqrt(sqrLength) * maxLength;
}

Vector2 Vector2::Reflect(Vector2 direction, Vector2 normal) {
    return direction - normal * (2.0f * Dot(normal, direction));
}

}  // namespace engine
