#pragma once
#include <vector>

#include "engine/physics/collider_2d.h"
#include "engine/serial/reflect.h"

namespace engine {

// An open line through `points`, solid from both sides. Each segment is a two-sided Box2D
// edge; Box2D 2.4 chains collide from one side only, which an outline drawn in either
// direction cannot rely on. With edgeRadius > 0 each segment becomes a rounded bar of that
// half-thickness, since Box2D 2.4 edges have no thickness: an 8-corner polygon per segment
// whose ends are half-octagon caps, exact at the tips and along the sides and within 8% of
// the radius of the true half circle in between.
//
// authored: points, edgeRadius (plus Collider2D's)
class EdgeCollider2D : public Collider2D {
public:
    std::vector<Vector2> points{{-0.5f, 0.0f}, {0.5f, 0.0f}};
    float edgeRadius = 0.0f;

    void SetPoints(std::vector<Vector2> value);
    void SetEdgeRadius(float value);
    int pointCount() const { return static_cast<int>(points.size()); }
    int edgeCount() const { return points.size() < 2 ? 0 : static_cast<int>(points.size()) - 1; }

protected:
    void AddShapes(ShapeBuilder& builder) const override;
    bool ShapeChanged() const override { return edgeRadius != builtRadius_ || points != builtPoints_; }
    void RememberShape() override {
        builtPoints_ = points;
        builtRadius_ = edgeRadius;
    }

private:
    std::vector<Vector2> builtPoints_;
    float builtRadius_ = 0.0f;
};

}  // namespace engine

// Level outlines are authored as data, so the points must be readable from content.
REFLECT(engine::EdgeCollider2D, points, edgeRadius)
