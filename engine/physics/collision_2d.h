#pragma once
#include <span>
#include <vector>

#include "engine/core/vector2.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

// One point of a touching contact, seen from the receiving collider: `normal` points from the
// other collider towards this one (a ball resting on the floor gets (0, 1)).
struct ContactPoint2D {
    Vector2 point;
    Vector2 normal;
    float separation = 0.0f;     // negative when the shapes overlap
    float normalImpulse = 0.0f;  // what the solver applied this step
    float tangentImpulse = 0.0f;
    Collider2D* collider = nullptr;       // the other collider
    Collider2D* otherCollider = nullptr;  // the receiving collider
};

// What a collision callback receives. `collider`, `rigidbody`, `gameObject` and `transform`
// are the other side; `otherCollider` and `otherRigidbody` are the receiver's own. The engine
// reuses one instance between callbacks, so copy it to keep it past the callback.
class Collision2D {
public:
    Collider2D* collider() const { return collider_; }
    Collider2D* otherCollider() const { return otherCollider_; }
    Rigidbody2D* rigidbody() const { return rigidbody_; }
    Rigidbody2D* otherRigidbody() const { return otherRigidbody_; }
    GameObject* gameObject() const;
    Transform* transform() const;

    // Empty in OnCollisionExit2D: the shapes no longer touch.
    const std::vector<ContactPoint2D>& contacts() const { return contacts_; }
    int contactCount() const { return static_cast<int>(contacts_.size()); }
    ContactPoint2D GetContact(int index) const;
    int GetContacts(std::span<ContactPoint2D> out) const;

    // The other side's velocity minus the receiver's, taken when the contact began for
    // OnCollisionEnter2D (before the solver pushed them apart) and after the step otherwise.
    Vector2 relativeVelocity() const { return relativeVelocity_; }

private:
    friend class ContactTracker;
    Collider2D* collider_ = nullptr;
    Collider2D* otherCollider_ = nullptr;
    Rigidbody2D* rigidbody_ = nullptr;
    Rigidbody2D* otherRigidbody_ = nullptr;
    Vector2 relativeVelocity_;
    std::vector<ContactPoint2D> contacts_;
};

}  // namespace engine
