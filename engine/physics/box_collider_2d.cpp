/*
 * Feeds the builder one four-cornered convex shape, made from the size remembered at build time.
 */
#include "engine/physics/box_collider_2d.h"

#include <cmath>

#include "engine/physics/shape_builder.h"

namespace engine {

void BoxCollider2D::SetSize(Vector2 value) {
    size = value;
    Rebuild();
}

void BoxCollider2D::AddShapes(ShapeBuilder& builder) const {
    // A size of -2 gives the same half-width, 1, as 2.
    float hx = std::fabs(builtSize_.x) * 0.5f, hy = std::fabs(builtSize_.y) * 0.5f;
    const Vector2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    builder.AddConvex(corners);
}

}  // namespace engine
