/*
 * Turns a line of points into one physics segment per neighbouring pair, reading the built copies
 * that RememberShape stores; the setters only store the authored value and call Rebuild.
 */
#include "engine/physics/edge_collider_2d.h"

#include "engine/physics/shape_builder.h"

namespace engine {

void EdgeCollider2D::SetPoints(std::vector<Vector2> value) {
    points = std::move(value);
    Rebuild();
}

void EdgeCollider2D::SetEdgeRadius(float value) {
    edgeRadius = value;
    Rebuild();
}

void EdgeCollider2D::AddShapes(ShapeBuilder& builder) const {
    // Written as i + 1 < size, because size() - 1 would wrap round on an empty list.
    for (size_t i = 0; i + 1 < builtPoints_.size(); ++i) {
        if (builtRadius_ > 0.0f)
            builder.AddThickSegment(builtPoints_[i], builtPoints_[i + 1], builtRadius_);
        else
            builder.AddSegment(builtPoints_[i], builtPoints_[i + 1]);
    }
}

}  // namespace engine
