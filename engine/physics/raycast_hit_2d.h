#pragma once
#include "engine/core/vector2.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

// One result of a ray or shape cast. A miss has no collider and reads as false.
// `transform` is the body's transform when the collider is on a body, else the collider's.
// `centroid` is where the cast shape's centre was at the hit (the point itself for rays).
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Transform* transform = nullptr;
    Vector2 point;
    Vector2 normal;
    Vector2 centroid;
    float distance = 0.0f;
    float fraction = 0.0f;

    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
