/*
 * Implements the 3D interpolation, stepping and angle helpers that need Mathf.
 */
#include "engine/core/vector3.h"

#include "engine/core/mathf.h"

namespace engine {

namespace {
constexpr float kAngleEpsilonSqr = 1e-15f;
}  // namespace

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 toTarget = target - current;
    float sqrDistance = toTarget.sqrMagnitude();
    // The zero test also protects the division below when maxDelta is negative, which steps away
    // from the target.
    if (sqrDistance == 0.0f || (maxDelta >= 0.0f && sqrDistance <= maxDelta * maxDelta)) return target;
    return current + toTarget / std::sqrt(sqrDistance) * maxDelta;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < kAngleEpsilonSqr) return 0.0f;
    // Rounding can carry the ratio past 1, where acos gives NaN.
    float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

}  // namespace engine
