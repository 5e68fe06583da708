#pragma once
#include "engine/serial/reflect.h"
#include "engine/physics/collider_2d.h"

namespace engine {

// A circle. The radius follows the larger of the transform's x and y scale.
//
// authored: radius (plus Collider2D's)
class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

    void SetRadius(float value);

protected:
    void AddShapes(ShapeBuilder& builder) const override;
    bool ShapeChanged() const override { return radius != builtRadius_; }
    void RememberShape() override { builtRadius_ = radius; }

private:
    float builtRadius_ = 0.0f;
};

}  // namespace engine

REFLECT_DERIVED(engine::CircleCollider2D, engine::Collider2D, radius)
