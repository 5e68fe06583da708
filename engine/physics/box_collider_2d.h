#pragma once
#include "engine/serial/reflect.h"
#include "engine/physics/collider_2d.h"

namespace engine {

// A rectangle of `size` centred on the offset, turned and scaled with the transform.
//
// authored: size (plus Collider2D's)
class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1.0f, 1.0f};

    void SetSize(Vector2 value);

protected:
    void AddShapes(ShapeBuilder& builder) const override;
    bool ShapeChanged() const override { return size.x != builtSize_.x || size.y != builtSize_.y; }
    void RememberShape() override { builtSize_ = size; }

private:
    Vector2 builtSize_;
};

}  // namespace engine

REFLECT_DERIVED(engine::BoxCollider2D, engine::Collider2D, size)
