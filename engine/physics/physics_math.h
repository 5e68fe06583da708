#pragma once
#include <box2d/b2_math.h>

#include <cmath>

#include "engine/core/matrix4x4.h"
#include "engine/core/quaternion.h"
#include "engine/core/transform.h"
#include "engine/core/vector2.h"

// Small conversions between the engine's transforms and Box2D's frames. Engine-internal.
namespace engine::physics_math {

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

// Rotation about z in radians. Exact for the z-only rotations 2D content uses; anything
// else falls back to the z part of the Euler angles.
inline float ZAngle(Quaternion q) {
    if (q.x == 0.0f && q.y == 0.0f) return 2.0f * std::atan2(q.z, q.w);
    return q.eulerAngles().z * (3.14159265358979f / 180.0f);
}

// The z rotation whose full-angle cosine and sine are given, without a trigonometric call:
// write-back does this for every moving body every step.
inline Quaternion ZRotation(b2Rot r) {
    float w = std::sqrt(std::fmax(0.0f, (1.0f + r.c) * 0.5f));
    float z = std::copysign(std::sqrt(std::fmax(0.0f, (1.0f - r.c) * 0.5f)), r.s);
    return {0.0f, 0.0f, z, w};
}

// Position and z rotation of a transform as a Box2D frame (scale is not part of a body).
inline b2Transform PoseOf(const Transform& t) {
    Vector3 p = t.position();
    return b2Transform(b2Vec2(p.x, p.y), b2Rot(ZAngle(t.rotation())));
}

// A 2D affine map: (x, y) -> (a x + b y + tx, c x + d y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2 FromMatrix(const Matrix4x4& m) {
        return {m.at(0, 0), m.at(0, 1), m.at(1, 0), m.at(1, 1), m.at(0, 3), m.at(1, 3)};
    }
    // World -> frame-local for a rigid frame.
    static Affine2 InverseOf(const b2Transform& xf) {
        // R^T (p - t)
        float c0 = xf.q.c, s0 = xf.q.s;
        return {c0, s0, -s0, c0, -(c0 * xf.p.x + s0 * xf.p.y), -(-s0 * xf.p.x + c0 * xf.p.y)};
    }

    Vector2 Apply(Vector2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    b2Vec2 ApplyB2(Vector2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d,        c * o.a + d * o.c,
                c * o.b + d * o.d, a * o.tx + b * o.ty + tx, c * o.tx + d * o.ty + ty};
    }
    // How much a radius grows: the larger of the two axis scales.
    float RadiusScale() const { return std::fmax(std::sqrt(a * a + c * c), std::sqrt(b * b + d * d)); }
    bool Mirrors() const { return a * d - b * c < 0.0f; }
    // Float noise from recomputing the same pose must not count as a change.
    bool NearlyEquals(const Affine2& o) const {
        auto near = [](float x, float y) { return std::fabs(x - y) <= 1e-5f * std::fmax(1.0f, std::fabs(x)); };
        return near(a, o.a) && near(b, o.b) && near(c, o.c) && near(d, o.d) && near(tx, o.tx) && near(ty, o.ty);
    }
};

}  // namespace engine::physics_math
