#pragma once
#include <vector>

#include "engine/physics/collider_2d.h"

namespace engine {

// A closed outline of any shape (concave allowed, no self-crossings), cut into convex pieces
// for Box2D. An outline that cannot be cut (crossing edges) is logged once and replaced by
// its convex hull, so a content mistake still gives a solid object.
//
// authored: points (plus Collider2D's). The default is a pentagon of radius 0.5.
class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vector2> points = DefaultPoints();

    void SetPoints(std::vector<Vector2> value);
    int GetTotalPointCount() const { return static_cast<int>(points.size()); }
    // Convex pieces the outline was cut into (in the collider's own space).
    const std::vector<std::vector<Vector2>>& pieces() const { return pieces_; }

protected:
    void AddShapes(ShapeBuilder& builder) const override;
    bool ShapeChanged() const override { return points != builtPoints_; }
    void RememberShape() override;

private:
    static std::vector<Vector2> DefaultPoints();

    std::vector<Vector2> builtPoints_;
    std::vector<std::vector<Vector2>> pieces_;
    bool decomposed_ = false;
};

}  // namespace engine
