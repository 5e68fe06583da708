#pragma once
#include <box2d/b2_math.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/layer_mask.h"
#include "engine/core/vector2.h"
#include "engine/physics/physics_material_2d.h"
#include "engine/physics/physics_types.h"

class b2Body;

namespace engine {

class Collider2D;

// A Box2D body that moves its object. Colliders on the object and on its children (down to
// the next Rigidbody2D) are its shapes. It is in the world while its object is active and
// `simulated` is on; out of the world it has no contacts, no query hits, and zero velocity.
// After each step the body's pose is written to the transform (in the parent's local space
// for child objects); a transform moved by code teleports the body before the next step.
// With `interpolation` set, frames drawn between steps show the object at a blended pose
// (BodyInterpolation); game code still reads the step's pose from the transform.
//
// authored: bodyType, simulated, useAutoMass, mass, drag, angularDrag, gravityScale,
//           collisionDetectionMode, sleepMode, constraints, interpolation, sharedMaterial
//
// Changing a field: the setters apply it at once; a plain field write is noticed before the
// next step (or query).
class Rigidbody2D : public Component {
public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    bool simulated = true;
    bool useAutoMass = false;  // mass from the colliders' density and area instead of `mass`
    float mass = 1.0f;
    float drag = 0.0f;  // Box2D linear damping
    float angularDrag = 0.05f;
    float gravityScale = 1.0f;
    CollisionDetectionMode2D collisionDetectionMode = CollisionDetectionMode2D::Discrete;
    RigidbodySleepMode2D sleepMode = RigidbodySleepMode2D::StartAwake;
    RigidbodyConstraints2D constraints = RigidbodyConstraints2D::None;
    RigidbodyInterpolation2D interpolation = RigidbodyInterpolation2D::None;  // read when drawing
    std::shared_ptr<PhysicsMaterial2D> sharedMaterial;  // for its colliders that have none

    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool kinematic);
    void SetSimulated(bool value);
    void SetMass(float value);
    void SetUseAutoMass(bool value);
    void SetDrag(float value);
    void SetAngularDrag(float value);
    void SetGravityScale(float value);
    void SetCollisionDetectionMode(CollisionDetectionMode2D mode);
    void SetSleepMode(RigidbodySleepMode2D mode);
    void SetConstraints(RigidbodyConstraints2D value);
    void SetInterpolation(RigidbodyInterpolation2D mode) { interpolation = mode; }
    void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material);

    // --- state ---
    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    // The body's own pose; setting it moves the body at once and the transform after the
    // next step.
    Vector2 position() const;
    void SetPosition(Vector2 p);
    float rotation() const;  // degrees, not wrapped
    void SetRotation(float degrees);
    // Moves through the next step as if with the velocity that gets there, so contacts along
    // the way happen; the body's own velocity is restored afterwards. The last call wins.
    // Box2D caps one step at 2 units of travel and a quarter turn, so longer moves fall short.
    void MovePosition(Vector2 target);
    void MoveRotation(float degrees);
    // Mass actually in use (the automatic one when useAutoMass); 0 for non-dynamic bodies.
    float currentMass() const;
    float inertia() const;
    Vector2 centerOfMass() const;  // local
    Vector2 worldCenterOfMass() const;

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddRelativeForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode = ForceMode2D::Force);
    // Box2D units (newton-metres on radians).
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    bool IsAwake() const;

    Vector2 GetPoint(Vector2 worldPoint) const;
    Vector2 GetRelativePoint(Vector2 localPoint) const;
    Vector2 GetVector(Vector2 worldVector) const;
    Vector2 GetRelativeVector(Vector2 localVector) const;
    Vector2 GetPointVelocity(Vector2 worldPoint) const;

    bool IsTouching(const Collider2D* collider) const;
    bool IsTouchingLayers(int layerMask = LayerMask::kAllLayers) const;

    bool inWorld() const { return body_ != nullptr; }
    const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }
    int attachedColliderCount() const { return static_cast<int>(colliders_.size()); }

    // Engine-internal.
    b2Body* box2dBody() const { return body_; }

protected:
    void EngineEnable() override;
    void EngineDisable() override;

private:
    friend class Collider2D;
    friend class PhysicsWorld;
    friend class BodyInterpolation;

    struct Applied {
        RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
        bool useAutoMass = false;
        float mass = 1.0f;
        float drag = 0.0f;
        float angularDrag = 0.0f;
        float gravityScale = 1.0f;
        CollisionDetectionMode2D collisionDetectionMode = CollisionDetectionMode2D::Discrete;
        RigidbodySleepMode2D sleepMode = RigidbodySleepMode2D::StartAwake;
        RigidbodyConstraints2D constraints = RigidbodyConstraints2D::None;
    };

    void EnterWorld();
    void LeaveWorld();
    void ClaimColliders();
    void CollectOwnColliders(GameObject* object, std::vector<Collider2D*>& out) const;
    void ApplyFields();
    // Every field ApplyFields reads is as it was last applied.
    bool FieldsApplied() const {
        return bodyType == applied_.bodyType && gravityScale == applied_.gravityScale && drag == applied_.drag &&
               angularDrag == applied_.angularDrag && collisionDetectionMode == applied_.collisionDetectionMode &&
               sleepMode == applied_.sleepMode && constraints == applied_.constraints && mass == applied_.mass &&
               useAutoMass == applied_.useAutoMass;
    }
    void RefreshMass();
    void SyncFromScene();
    // SyncFromScene in a pass of the world's over all bodies, which has put the step poses back
    // first; what is unchanged (nearly always) costs a few comparisons.
    void SyncFromWorld() {
        if (!engineEnabled_) return;
        if (simulated == (body_ != nullptr) &&
            (!body_ || (FieldsApplied() && TransformVersion() == seenVersion_)))
            return;
        SyncChanges();
    }
    void SyncChanges();
    uint32_t TransformVersion() const;
    void PushPoseIfMoved();
    // Around the Box2D step: scripted moves and frozen axes.
    void BeforeStep(float dt);
    void AfterStep();
    // After the step: transform follows the body; returns whether it moved.
    bool WriteBack(bool force);
    void NoteWrittenPose();
    // The body's pose before and after world step `step`, kept for drawing between steps.
    void NoteStepStart(uint64_t step);
    void NoteStepEnd(uint64_t step);

    b2Body* body_ = nullptr;
    std::vector<Collider2D*> colliders_;
    Applied applied_;
    uint32_t seenVersion_ = 0;
    b2Vec2 lastPosition_{0.0f, 0.0f};
    float lastAngle_ = 0.0f;
    // MovePosition / MoveRotation waiting for the next step, and what to restore after it.
    Vector2 moveTarget_;
    float moveAngle_ = 0.0f;
    bool movePending_ = false;
    bool rotatePending_ = false;
    bool moving_ = false;
    b2Vec2 savedVelocity_{0.0f, 0.0f};
    float savedAngularVelocity_ = 0.0f;
    b2Vec2 frozenPosition_{0.0f, 0.0f};
    // The poses around the last step an interpolating body took part in.
    struct StepPoses {
        b2Vec2 from{0.0f, 0.0f};
        b2Vec2 to{0.0f, 0.0f};
        float fromAngle = 0.0f;
        float toAngle = 0.0f;
        uint64_t step = 0;   // the world step they belong to; 0: none yet
        bool ended = false;  // `to` was taken after that step
    };
    StepPoses stepPoses_;
    bool engineEnabled_ = false;
    bool registered_ = false;
};

}  // namespace engine
