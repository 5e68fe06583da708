#pragma once
#include "engine/core/vector3.h"

namespace engine {

// Rotations. The game only turns things about z, but transforms compose full quaternions so
// that a parent's rotation carries its children correctly.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    // Degrees, applied z, then x, then y: the engine's one rotation order, in which content
    // writes its angles.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // The rotation that turns the forward axis (+z) into `forward` and the up axis (+y) as
    // near to `upwards` as it can go while staying square to it. A zero forward gives the
    // identity.
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up());
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static float Angle(Quaternion a, Quaternion b);

    // Degrees in [0, 360).
    Vector3 eulerAngles() const;

    Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
                w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 operator*(Vector3 v) const;
    bool operator==(const Quaternion& o) const {
        return x == o.x && y == o.y && z == o.z && w == o.w;
    }
};

}  // namespace engine
