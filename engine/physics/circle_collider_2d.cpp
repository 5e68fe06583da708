/*
 * Supplies one circle centred on the collider's offset, using the radius remembered at build time.
 */
#include "engine/physics/circle_collider_2d.h"

#include "engine/physics/shape_builder.h"

namespace engine {

void CircleCollider2D::SetRadius(float value) {
    radius = value;
    Rebuild();
}

void CircleCollider2D::AddShapes(ShapeBuilder& builder) const { builder.AddCircle({0.0f, 0.0f}, builtRadius_); }

}  // namespace engine
