#include "engine/core/quaternion.h"

#include <cmath>

#include "engine/core/mathf.h"

namespace engine {
namespace {

float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

Quaternion Normalize(Quaternion q) {
    float length = std::sqrt(Dot(q, q));
    if (length < Mathf::Epsilon * 8.0f) return Quaternion::identity();
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

// Degrees into [0, 360). Adding 360 to a tiny negative angle rounds to exactly 360, which
// would break the half-open range.
float WrapDegrees(float degrees) {
    float wrapped = Mathf::Repeat(degrees, 360.0f);
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    float hx = xDeg * Mathf::Deg2Rad * 0.5f;
    float hy = yDeg * Mathf::Deg2Rad * 0.5f;
    float hz = zDeg * Mathf::Deg2Rad * 0.5f;
    Quaternion qx{std::sin(hx), 0, 0, std::cos(hx)};
    Quaternion qy{0, std::sin(hy), 0, std::cos(hy)};
    Quaternion qz{0, 0, std::sin(hz), std::cos(hz)};
    // The rightmost factor acts first: z, then x, then y.
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 unit = axis.normalized();
    if (unit == Vector3::zero()) return identity();
    float half = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(upwards, f).normalized();
    if (r.sqrMagnitude() == 0.0f) {
        // Looking straight along the up direction leaves no plane to keep upright in: take the
        // part of +x (of +z when looking along x) square to the forward axis as the right axis.
        const Vector3 helper = std::fabs(f.x) < 0.9f ? Vector3::right() : Vector3::forward();
        r = (helper - f * Vector3::Dot(helper, f)).normalized();
    }
    const Vector3 u = Vector3::Cross(f, r);
    // The rotation matrix has the new right, up and forward axes as its columns.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Normalize(q);
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float cosine = Dot(a, b);
    // q and -q are the same rotation; going through the nearer one takes the short way round.
    if (cosine < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    float wa, wb;
    if (cosine > 0.9995f) {
        // Nearly equal: the sine below would be tiny, so blend linearly and renormalise.
        wa = 1.0f - t;
        wb = t;
    } else {
        float angle = std::acos(cosine);
        float sine = std::sin(angle);
        wa = std::sin((1.0f - t) * angle) / sine;
        wb = std::sin(t * angle) / sine;
    }
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float cosine = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    if (cosine > 1.0f - 1e-6f) return 0.0f;
    return std::acos(cosine) * 2.0f * Mathf::Rad2Deg;
}

Vector3 Quaternion::eulerAngles() const {
    // Rotation matrix entries needed to undo R = Ry * Rx * Rz.
    float m02 = 2.0f * (x * z + w * y);
    float m10 = 2.0f * (x * y + w * z);
    float m11 = 1.0f - 2.0f * (x * x + z * z);
    float m12 = 2.0f * (y * z - w * x);
    float m20 = 2.0f * (x * z - w * y);
    float m00 = 1.0f - 2.0f * (y * y + z * z);
    float m22 = 1.0f - 2.0f * (x * x + y * y);
    float sx = Mathf::Clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey, ez;
    // Within float noise of straight up or down, y and z turn about the same axis and the
    // entries that separate them are rounding noise; put the whole turn in y. The band is just
    // wide enough to hold that noise (x within about 0.08 degrees of 90).
    if (std::fabs(sx) < 0.999999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    return {WrapDegrees(ex * Mathf::Rad2Deg), WrapDegrees(ey * Mathf::Rad2Deg), WrapDegrees(ez * Mathf::Rad2Deg)};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // v + 2w(u x v) + 2u x (u x v), with u the vector part.
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

}  // namespace engine
