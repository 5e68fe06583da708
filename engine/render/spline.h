#pragma once
#include <vector>

#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/serial/reflect.h"

namespace engine {

// Linear: straight edges to the neighbours (tangents ignored). Continuous: the left tangent
// mirrors the right one, so the curve is smooth through the point. Broken: both tangents free.
enum class ShapeTangentMode { Linear, Continuous, Broken };

// One point of a sprite-shape spline; tangents are offsets from the position.
struct SplineControlPoint {
    Vector3 position;
    Vector3 leftTangent;
    Vector3 rightTangent;
    ShapeTangentMode mode = ShapeTangentMode::Linear;
    bool operator==(const SplineControlPoint& o) const {
        return position == o.position && leftTangent == o.leftTangent && rightTangent == o.rightTangent &&
               mode == o.mode;
    }
};

// A chain of cubic Bézier segments through control points; closed unless open-ended. The
// segment from point i to the next runs through position_i, position_i + rightTangent_i,
// position_next + leftTangent_next, position_next.
class Spline {
public:
    // authored
    bool isOpenEnded = false;
    std::vector<SplineControlPoint> controlPoints;

    int GetPointCount() const { return static_cast<int>(controlPoints.size()); }
    Vector3 GetPosition(int index) const;
    Vector3 GetLeftTangent(int index) const;
    Vector3 GetRightTangent(int index) const;
    ShapeTangentMode GetTangentMode(int index) const;
    void SetPosition(int index, Vector3 position);
    void SetLeftTangent(int index, Vector3 tangent);
    void SetRightTangent(int index, Vector3 tangent);
    void SetTangentMode(int index, ShapeTangentMode mode);
    void InsertPointAt(int index, Vector3 position);
    void RemovePointAt(int index);
    void Clear() { controlPoints.clear(); }
    int segmentCount() const;

    // The cubic Bézier through p0, p0 + ... (the four control points given directly) at t.
    static Vector3 BezierPoint(Vector3 start, Vector3 startControl, Vector3 endControl, Vector3 end, float t);
    // Point at t in [0, 1] along segment `segment` (from point segment to the next).
    Vector3 Evaluate(int segment, float t) const;
    // Samples every segment `detail` times (linear segments once) into `out` (cleared first).
    // Each control point appears exactly once, at its position; a closed spline does not
    // repeat its first point at the end.
    void Sample(int detail, std::vector<Vector2>& out) const;

    bool operator==(const Spline&) const = default;

private:
    bool Valid(int index, const char* what) const;
};

}  // namespace engine

REFLECT_ENUM(engine::ShapeTangentMode, Linear, Continuous, Broken)
REFLECT(engine::SplineControlPoint, position, leftTangent, rightTangent, mode)
REFLECT(engine::Spline, isOpenEnded, controlPoints)
