/*
 * Edits a chain of control points and turns it into points on a curve. Indexed access goes through
 * Valid, which logs a bad index; a getter then returns a default and a setter changes nothing.
 * Sample walks the segments counted by segmentCount and calls Evaluate between control points,
 * which blends linearly or through BezierPoint.
 */
#include "engine/render/spline.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

bool Spline::Valid(int index, const char* what) const {
    if (index >= 0 && index < GetPointCount()) return true;
    Log::Error("Spline.{}: point {} outside 0..{}", what, index, GetPointCount() - 1);
    return false;
}

Vector3 Spline::GetPosition(int index) const {
    return Valid(index, "GetPosition") ? controlPoints[static_cast<size_t>(index)].position : Vector3{};
}
Vector3 Spline::GetLeftTangent(int index) const {
    return Valid(index, "GetLeftTangent") ? controlPoints[static_cast<size_t>(index)].leftTangent : Vector3{};
}
Vector3 Spline::GetRightTangent(int index) const {
    return Valid(index, "GetRightTangent") ? controlPoints[static_cast<size_t>(index)].rightTangent : Vector3{};
}
ShapeTangentMode Spline::GetTangentMode(int index) const {
    return Valid(index, "GetTangentMode") ? controlPoints[static_cast<size_t>(index)].mode : ShapeTangentMode::Linear;
}
void Spline::SetPosition(int index, Vector3 position) {
    if (Valid(index, "SetPosition")) controlPoints[static_cast<size_t>(index)].position = position;
}
void Spline::SetLeftTangent(int index, Vector3 tangent) {
    if (!Valid(index, "SetLeftTangent")) return;
    auto& p = controlPoints[static_cast<size_t>(index)];
    p.leftTangent = tangent;
    // Tangents are offsets, so negating one keeps both handles on a line through the point: left
    // (-1, 0) makes right (1, 0).
    if (p.mode == ShapeTangentMode::Continuous) p.rightTangent = -tangent;
}
void Spline::SetRightTangent(int index, Vector3 tangent) {
    if (!Valid(index, "SetRightTangent")) return;
    auto& p = controlPoints[static_cast<size_t>(index)];
    p.rightTangent = tangent;
    if (p.mode == ShapeTangentMode::Continuous) p.leftTangent = -tangent;
}
void Spline::SetTangentMode(int index, ShapeTangentMode mode) {
    if (Valid(index, "SetTangentMode")) controlPoints[static_cast<size_t>(index)].mode = mode;
}
void Spline::InsertPointAt(int index, Vector3 position) {
    // Unlike in Valid, the index may equal the point count, which appends.
    if (index < 0 || index > GetPointCount()) {
        Log::Error("Spline.InsertPointAt: index {} outside 0..{}", index, GetPointCount());
        return;
    }
    SplineControlPoint p;
    p.position = position;
    controlPoints.insert(controlPoints.begin() + index, p);
}
void Spline::RemovePointAt(int index) {
    if (Valid(index, "RemovePointAt")) controlPoints.erase(controlPoints.begin() + index);
}

int Spline::segmentCount() const {
    const int n = GetPointCount();
    if (n < 2) return 0;
    // A closed spline has one segment more, from the last point back to the first: 4 points give 4
    // segments closed and 3 open.
    return isOpenEnded ? n - 1 : n;
}

Vector3 Spline::BezierPoint(Vector3 start, Vector3 startControl, Vector3 endControl, Vector3 end, float t) {
    const float u = 1.0f - t;
    const float b0 = u * u * u, b1 = 3.0f * u * u * t, b2 = 3.0f * u * t * t, b3 = t * t * t;
    return start * b0 + startControl * b1 + endControl * b2 + end * b3;
}

Vector3 Spline::Evaluate(int segment, float t) const {
    const int n = GetPointCount();
    // A segment out of range yields the first point, or zero without points. A single point has no
    // segments, so it ends here too.
    if (segment < 0 || segment >= segmentCount()) return n > 0 ? controlPoints[0].position : Vector3{};
    const auto& a = controlPoints[static_cast<size_t>(segment)];
    const auto& b = controlPoints[static_cast<size_t>((segment + 1) % n)];
    const bool straight = a.mode == ShapeTangentMode::Linear && b.mode == ShapeTangentMode::Linear;
    if (straight) return Vector3::LerpUnclamped(a.position, b.position, t);
    // A Linear end next to a curved one puts its control point on the point itself, so its stored
    // tangent has no effect.
    const Vector3 startControl = a.position + (a.mode == ShapeTangentMode::Linear ? Vector3{} : a.rightTangent);
    const Vector3 endControl = b.position + (b.mode == ShapeTangentMode::Linear ? Vector3{} : b.leftTangent);
    return BezierPoint(a.position, startControl, endControl, b.position, t);
}

void Spline::Sample(int detail, std::vector<Vector2>& out) const {
    out.clear();
    const int n = GetPointCount();
    if (n == 0) return;
    detail = std::clamp(detail, 1, 256);
    const int segments = segmentCount();
    for (int s = 0; s < segments; ++s) {
        const auto& a = controlPoints[static_cast<size_t>(s)];
        const auto& b = controlPoints[static_cast<size_t>((s + 1) % n)];
        const int steps = (a.mode == ShapeTangentMode::Linear && b.mode == ShapeTangentMode::Linear) ? 1 : detail;
        out.push_back({a.position.x, a.position.y});
        // The control point at k = 0 is already pushed, and the one at k = steps is the start of
        // the next segment. With 4 steps the curve is evaluated at t = 0.25, 0.5 and 0.75.
        for (int k = 1; k < steps; ++k) {
            const Vector3 p = Evaluate(s, static_cast<float>(k) / static_cast<float>(steps));
            out.push_back({p.x, p.y});
        }
    }
    // The loop pushes only segment starts, so an open spline still lacks its last point, and a
    // lone point has no segment to push it.
    if (isOpenEnded || segments == 0) {
        const auto& last = controlPoints[static_cast<size_t>(n - 1)];
        out.push_back({last.position.x, last.position.y});
    }
}

}  // namespace engine
