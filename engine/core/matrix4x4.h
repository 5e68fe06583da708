#pragma once
#include "engine/core/quaternion.h"
#include "engine/core/vector3.h"

namespace engine {

// Column-major affine matrix for transform hierarchies.
struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 identity() { return {}; }
    // Scales by s, then rotates by r, then moves by t: a transform's local matrix.
    static Matrix4x4 TranslateRotateScale(Vector3 t, Quaternion r, Vector3 s);

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    // Inverse of an affine matrix (rotation/scale/translation); singular scale yields zeros.
    Matrix4x4 InverseAffine() const;
    Vector3 translation() const { return {m[12], m[13], m[14]}; }
};

}  // namespace engine
