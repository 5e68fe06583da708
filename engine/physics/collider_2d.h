#pragma once
#include "engine/serial/reflect.h"
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/layer_mask.h"
#include "engine/core/vector2.h"
#include "engine/physics/bounds.h"
#include "engine/physics/physics_material_2d.h"
#include "engine/physics/physics_math.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;
class ShapeBuilder;

// Result of Collider2D::Distance. `distance` is 0 when the shapes overlap.
struct ColliderDistance2D {
    Vector2 pointA;
    Vector2 pointB;
    Vector2 normal;  // from A towards B
    float distance = 0.0f;
    bool isOverlapped = false;
    bool isValid = false;
};

// Base of the 2D colliders. A collider belongs to the nearest Rigidbody2D on its object or
// above it; without one it is static geometry. It is in the physics world while its object
// is active and it is enabled (and its body, if any, is simulated).
//
// authored: density, isTrigger, usedByEffector, offset, sharedMaterial
//
// Changing a field: the setters (SetIsTrigger, SetOffset, ...) apply it at once. A plain field
// write is noticed before the next step or query; Rebuild() applies it at once.
class Collider2D : public Behaviour {
public:
    float density = 1.0f;  // only shapes the mass when the body uses automatic mass
    bool isTrigger = false;
    bool usedByEffector = false;
    Vector2 offset;
    std::shared_ptr<PhysicsMaterial2D> sharedMaterial;

    ~Collider2D() override;

    void SetDensity(float value);
    void SetIsTrigger(bool value);
    void SetUsedByEffector(bool value);
    void SetOffset(Vector2 value);
    void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material);
    // Brings the physics shape in line with every authored field and the transform now.
    void Rebuild();

    Rigidbody2D* attachedRigidbody() const { return attachedBody_; }
    // True while the collider has shapes in the physics world (contacts, query hits).
    bool inWorld() const { return built_; }
    int shapeCount() const { return static_cast<int>(fixtures_.size()); }
    // World-space box around the shapes; empty (zero size at the origin) when not in the world.
    Bounds bounds() const;
    // The surface in use: this collider's material, else its body's, else the default.
    float friction() const { return EffectiveMaterial().friction; }
    float bounciness() const { return EffectiveMaterial().bounciness; }

    bool OverlapPoint(Vector2 point) const;
    // The point of the collider nearest to `position` (the position itself when inside).
    Vector2 ClosestPoint(Vector2 position) const;
    ColliderDistance2D Distance(const Collider2D* other) const;
    bool IsTouching(const Collider2D* other) const;
    bool IsTouchingLayers(int layerMask = LayerMask::kAllLayers) const;

    // Engine-internal.
    static Collider2D* OwnerOf(const b2Fixture* fixture);
    const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
    b2Body* hostBody() const;
    int physicsLayer() const { return layer_; }

protected:
    Collider2D() = default;
    void EngineEnable() override;
    void EngineDisable() override;

    // The shape in the collider's own space, before the offset (the builder adds it).
    virtual void AddShapes(ShapeBuilder& builder) const = 0;
    // True when a shape field differs from what the current shapes were built from.
    virtual bool ShapeChanged() const = 0;
    // Keeps the shape fields the next build uses (and anything derived from them).
    virtual void RememberShape() = 0;

private:
    friend class Rigidbody2D;
    friend class PhysicsWorld;
    friend class ContactTracker;
    friend class BodyInterpolation;

    // Which of an object's components handle physics callbacks, and which callbacks any of
    // them handles, remembered until its component list changes.
    struct ListenerCache {
        const GameObject* object = nullptr;
        size_t count = 0;
        uint64_t last = 0;
        uint64_t mask = 0;   // bit i: component i handles one (bit 63: look at the 64th and later)
        uint16_t kinds = 0;  // CallbackBits handled by any of them
    };

    // Keep: the collider is rebuilt or moved to another body, so touching contacts carry on.
    // Notify: it leaves the world and the others get their exit callbacks.
    // Silently: it is being deleted outside the frame (world reset); nobody is told.
    enum class Leave { Keep, Notify, Silently };

    Rigidbody2D* NearestBody() const;
    void AttachToNearestBody();
    void DetachFromBody();
    void Build();
    void Unbuild(Leave how);
    // Picks up field, layer, material and transform changes before a step or a query.
    void SyncFromScene();
    // SyncFromScene in a pass of the world's over all colliders, which has put the step poses
    // back first; a collider with nothing to pick up (nearly always) costs a few comparisons.
    void SyncFromWorld() {
        if (engineEnabled_ && !InStep()) SyncChanges();
    }
    // Nothing for SyncFromScene to pick up.
    bool InStep() const;
    void SyncChanges();
    // This collider's own share of autoSyncTransforms, for its member queries.
    void SyncForQuery() const;
    physics_math::Affine2 LocalToHost() const;
    const PhysicsMaterial2D& EffectiveMaterial() const;

    Rigidbody2D* attachedBody_ = nullptr;
    b2Body* ownHost_ = nullptr;  // the static body of a collider without a Rigidbody2D
    std::vector<b2Fixture*> fixtures_;
    physics_math::Affine2 builtMap_;
    Vector2 builtOffset_;
    float builtDensity_ = 0.0f;
    float builtFriction_ = 0.0f;
    float builtBounciness_ = 0.0f;
    bool builtTrigger_ = false;
    int layer_ = 0;
    uint32_t seenVersion_ = 0;
    mutable ListenerCache ownListeners_;
    mutable ListenerCache bodyListeners_;
    bool engineEnabled_ = false;
    bool registered_ = false;
    bool everJoined_ = false;
    bool built_ = false;
};

}  // namespace engine

REFLECT(engine::Collider2D, density, isTrigger, usedByEffector, offset)
