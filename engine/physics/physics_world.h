#pragma once
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/vector2.h"
#include "engine/physics/body_interpolation.h"
#include "engine/physics/contact_tracker.h"

namespace engine {

class Rigidbody2D;
class Collider2D;
class BuoyancyEffector2D;

// The process's one Box2D world and everything that keeps it in step with the scene:
// registered bodies, colliders and effectors, the layer collision matrix, and the step
// itself. Created on first use; it steps with the frame once installed (Install) as an engine
// system. Game code goes through Physics2D.
//
// When the last body goes (a scene change, a test's reset) the Box2D world is replaced by a
// fresh one before the next body is made: a reused world keeps its broad-phase proxy ids and
// allocator state, and the same scene would then step to different bits.
class PhysicsWorld final : public EngineSystem {
public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    static PhysicsWorld& Get();
    // Joins the frame loop (with the body interpolation); later calls do nothing.
    static void Install();

    b2World& world() { return *world_; }
    const b2World& world() const { return *world_; }
    b2Body* CreateBody(const b2BodyDef& def);
    void DestroyBody(b2Body* body);

    // --- settings ---
    Vector2 gravity() const { return gravity_; }
    void SetGravity(Vector2 g);
    bool autoSimulation() const { return autoSimulation_; }
    void SetAutoSimulation(bool on) { autoSimulation_ = on; }
    bool LayersCollide(int a, int b) const { return (layerMasks_[a & 31] >> (b & 31)) & 1u; }
    void SetLayersCollide(int a, int b, bool collide);
    uint32_t layerCollisionMask(int layer) const { return layerMasks_[layer & 31]; }
    void SetLayerCollisionMask(int layer, uint32_t mask);
    void SetIgnoreCollision(const Collider2D* a, const Collider2D* b, bool ignore);
    bool IgnoresCollision(const Collider2D* a, const Collider2D* b) const;
    bool ShouldCollide(const Collider2D* a, const Collider2D* b) const;
    // Gravity, simulation switch, collision matrix and the query switches back to their
    // defaults.
    void ResetSettings();

    // --- registry (engine components join while active and enabled) ---
    void Register(Rigidbody2D* body);
    void Unregister(Rigidbody2D* body);
    void Register(Collider2D* collider);
    void Unregister(Collider2D* collider);
    void Register(BuoyancyEffector2D* effector);
    void Unregister(BuoyancyEffector2D* effector);
    const std::vector<Rigidbody2D*>& bodies() const { return bodies_; }
    // Some body of the world lies below another one in the hierarchy.
    bool BodiesNest() const;
    const std::vector<Collider2D*>& colliders() const { return colliders_; }

    // One step of `dt` seconds with its callbacks. False (and nothing happens) when called
    // from inside a step or its callbacks.
    bool Simulate(float dt);
    // Pushes changed fields and moved transforms into Box2D.
    void SyncTransforms();

    ContactTracker& contacts() { return contacts_; }
    const ContactTracker& contacts() const { return contacts_; }
    // Anything that reads transforms into physics calls this first: while a frame is drawn,
    // interpolating bodies' transforms hold their drawn poses.
    void UseStepPoses() { interpolation_.Restore(); }

    // EngineSystem: one step per fixed step while automatic simulation is on.
    int systemOrder() const override;
    void OnFixedStep() override;
    // Interpolating bodies show their drawn poses for the frame about to be drawn.
    void OnRender() override;
    // The world was cleared (between tests): settings back to their defaults and, with every
    // body gone, a fresh Box2D world.
    void OnReset() override;

private:
    PhysicsWorld();
    void MakeWorld();
    void Refilter();
    void WriteBack();
    // The lists the steps and their drawing fill grow with the world as bodies and colliders
    // join it, so a busy step of a world that has them all takes no memory.
    void MakeRoomForStepLists();

    class Listener;
    class Filter;

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<Filter> filter_;
    bool worldUsed_ = false;
    Vector2 gravity_{0.0f, -9.81f};
    bool autoSimulation_ = true;
    uint32_t layerMasks_[32];
    struct IgnoredPair {
        uint64_t lo, hi;
        bool operator<(const IgnoredPair& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
        bool operator==(const IgnoredPair& o) const = default;
    };
    std::vector<IgnoredPair> ignoredPairs_;  // sorted

    std::vector<Rigidbody2D*> bodies_;
    uint64_t bodyListVersion_ = 0;  // moves on with each body registered or unregistered
    // BodiesNest's answer and the hierarchy and body list it was found for.
    mutable bool bodiesNest_ = false;
    mutable uint64_t nestHierarchy_ = 0, nestBodyList_ = 0;
    mutable bool nestKnown_ = false;
    std::vector<Collider2D*> colliders_;
    std::vector<BuoyancyEffector2D*> effectors_;
    std::vector<Rigidbody2D*> nestedBodies_;  // scratch for write-back
    ContactTracker contacts_;
    BodyInterpolation interpolation_;
    uint64_t stepCount_ = 0;           // world steps taken
    uint64_t fixedStepWorldStep_ = 0;  // the world step the latest fixed step took; 0: none
    bool stepping_ = false;
};

}  // namespace engine
