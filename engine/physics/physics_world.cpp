#include "engine/physics/physics_world.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <cmath>

#include "engine/core/component_cast.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reserve_room.h"
#include "engine/core/runtime.h"
#include "engine/core/system_order.h"
#include "engine/core/time.h"
#include "engine/physics/buoyancy_effector_2d.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace engine {
// Box2D calls these from inside its step; they only record, never run game code.
class PhysicsWorld::Listener final : public b2ContactListener {
public:
    explicit Listener(ContactTracker& tracker) : tracker_(tracker) {}
    void BeginContact(b2Contact* contact) override { tracker_.Begin(contact); }
    void EndContact(b2Contact* contact) override { tracker_.End(contact); }

private:
    ContactTracker& tracker_;
};

// Box2D's own filter bits are 16 wide; layers are 32, so the matrix is checked here.
class PhysicsWorld::Filter final : public b2ContactFilter {
public:
    explicit Filter(const PhysicsWorld& world) : world_(world) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const Collider2D* ca = Collider2D::OwnerOf(a);
        const Collider2D* cb = Collider2D::OwnerOf(b);
        return ca && cb && world_.ShouldCollide(ca, cb);
    }

private:
    const PhysicsWorld& world_;
};

PhysicsWorld& PhysicsWorld::Get() {
    // Never deleted: components are destroyed with the Runtime at exit, after function-local
    // statics made later than it, and they still unregister here.
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

void PhysicsWorld::Install() {
    Runtime::Get().AddSystem(&Get());
    Runtime::Get().AddSystem(&Get().interpolation_);
}

int PhysicsWorld::systemOrder() const { return system_order::kPhysics; }

PhysicsWorld::PhysicsWorld()
    : listener_(std::make_unique<Listener>(contacts_)), filter_(std::make_unique<Filter>(*this)) {
    ResetSettings();
    MakeWorld();
}

void PhysicsWorld::MakeWorld() {
    world_ = std::make_unique<b2World>(b2Vec2(gravity_.x, gravity_.y));
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(filter_.get());
    worldUsed_ = false;
}

b2Body* PhysicsWorld::CreateBody(const b2BodyDef& def) {
    ASSERT(!world_->IsLocked(), "physics bodies cannot be made inside the Box2D step");
    if (worldUsed_ && world_->GetBodyCount() == 0) MakeWorld();
    worldUsed_ = true;
    return world_->CreateBody(&def);
}

void PhysicsWorld::DestroyBody(b2Body* body) {
    ASSERT(!world_->IsLocked(), "physics bodies cannot be removed inside the Box2D step");
    world_->DestroyBody(body);
}

// --- settings -------------------------------------------------------------------------------

void PhysicsWorld::SetGravity(Vector2 g) {
    gravity_ = g;
    world_->SetGravity(b2Vec2(g.x, g.y));
    // Bodies resting under the old gravity would otherwise sleep through the change.
    for (Rigidbody2D* body : bodies_)
        if (b2Body* b = body->box2dBody()) b->SetAwake(true);
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    ASSERT(a >= 0 && a < 32 && b >= 0 && b < 32, "layers are 0..31: use LayerMask::NameToLayer and check for -1");
    uint32_t bitA = 1u << a, bitB = 1u << b;
    uint32_t oldA = layerMasks_[a], oldB = layerMasks_[b];
    if (collide) {
        layerMasks_[a] |= bitB;
        layerMasks_[b] |= bitA;
    } else {
        layerMasks_[a] &= ~bitB;
        layerMasks_[b] &= ~bitA;
    }
    if (oldA != layerMasks_[a] || oldB != layerMasks_[b]) Refilter();
}

void PhysicsWorld::SetLayerCollisionMask(int layer, uint32_t mask) {
    ASSERT(layer >= 0 && layer < 32, "layers are 0..31: use LayerMask::NameToLayer and check for -1");
    // The matrix is symmetric: row `layer` and column `layer` change together.
    for (int other = 0; other < 32; ++other) {
        bool collide = (mask >> other) & 1u;
        if (collide) {
            layerMasks_[layer] |= 1u << other;
            layerMasks_[other] |= 1u << layer;
        } else {
            layerMasks_[layer] &= ~(1u << other);
            layerMasks_[other] &= ~(1u << layer);
        }
    }
    Refilter();
}

namespace {
std::pair<uint64_t, uint64_t> Ordered(const Collider2D* a, const Collider2D* b) {
    uint64_t x = a->sequence(), y = b->sequence();
    return x < y ? std::pair{x, y} : std::pair{y, x};
}
}  // namespace

void PhysicsWorld::SetIgnoreCollision(const Collider2D* a, const Collider2D* b, bool ignore) {
    if (!a || !b || a == b) return;
    auto [lo, hi] = Ordered(a, b);
    IgnoredPair key{lo, hi};
    auto it = std::lower_bound(ignoredPairs_.begin(), ignoredPairs_.end(), key);
    bool present = it != ignoredPairs_.end() && *it == key;
    if (ignore && !present) ignoredPairs_.insert(it, key);
    if (!ignore && present) ignoredPairs_.erase(it);
    for (const Collider2D* c : {a, b})
        for (b2Fixture* f : c->fixtures()) f->Refilter();
}

bool PhysicsWorld::IgnoresCollision(const Collider2D* a, const Collider2D* b) const {
    if (ignoredPairs_.empty() || !a || !b) return false;
    auto [lo, hi] = Ordered(a, b);
    return std::binary_search(ignoredPairs_.begin(), ignoredPairs_.end(), IgnoredPair{lo, hi});
}

bool PhysicsWorld::ShouldCollide(const Collider2D* a, const Collider2D* b) const {
    if (a == b) return false;
    if (!LayersCollide(a->physicsLayer(), b->physicsLayer())) return false;
    return !IgnoresCollision(a, b);
}

void PhysicsWorld::ResetSettings() {
    Physics2D::queriesHitTriggers = true;
    Physics2D::queriesStartInColliders = true;
    Physics2D::autoSyncTransforms = true;
    for (uint32_t& m : layerMasks_) m = 0xFFFFFFFFu;
    ignoredPairs_.clear();
    autoSimulation_ = true;
    gravity_ = {0.0f, -9.81f};
    if (world_) {
        world_->SetGravity(b2Vec2(gravity_.x, gravity_.y));
        Refilter();
    }
}

void PhysicsWorld::Refilter() {
    for (Collider2D* c : colliders_)
        for (b2Fixture* f : c->fixtures()) f->Refilter();
}

// --- registry -------------------------------------------------------------------------------

// Registration order is the order of every sync loop, so it is part of what makes a run
// repeatable; removal keeps the order of the rest.
// The interpolation keeps pointers into these lists while a frame is drawn: it lets go first.
void PhysicsWorld::Register(Rigidbody2D* body) {
    UseStepPoses();
    bodies_.push_back(body);
    ++bodyListVersion_;
    MakeRoomForStepLists();
}
void PhysicsWorld::Unregister(Rigidbody2D* body) {
    UseStepPoses();
    std::erase(bodies_, body);
    ++bodyListVersion_;
}

bool PhysicsWorld::BodiesNest() const {
    const uint64_t hierarchy = Transform::hierarchyVersion();
    if (nestKnown_ && nestHierarchy_ == hierarchy && nestBodyList_ == bodyListVersion_) return bodiesNest_;
    bodiesNest_ = std::any_of(bodies_.begin(), bodies_.end(), [](const Rigidbody2D* body) {
        for (const Transform* t = body->transform()->parent(); t; t = t->parent())
            for (const auto& component : t->gameObject()->components())
                if (const auto* above = ComponentCast<Rigidbody2D>(component.get()); above && above->registered_)
                    return true;
        return false;
    });
    nestKnown_ = true;
    nestHierarchy_ = hierarchy;
    nestBodyList_ = bodyListVersion_;
    return bodiesNest_;
}
void PhysicsWorld::Register(Collider2D* collider) {
    UseStepPoses();
    colliders_.push_back(collider);
    MakeRoomForStepLists();
}

void PhysicsWorld::MakeRoomForStepLists() {
    ReserveRoom(nestedBodies_, bodies_.size());
    contacts_.ReserveFor(colliders_.size());
    interpolation_.ReserveFor(bodies_.size(), colliders_.size());
}
void PhysicsWorld::Unregister(Collider2D* collider) {
    UseStepPoses();
    std::erase(colliders_, collider);
    std::erase_if(ignoredPairs_,
                  [&](const IgnoredPair& p) { return p.lo == collider->sequence() || p.hi == collider->sequence(); });
}
void PhysicsWorld::Register(BuoyancyEffector2D* effector) { effectors_.push_back(effector); }
void PhysicsWorld::Unregister(BuoyancyEffector2D* effector) { std::erase(effectors_, effector); }

// --- the step -------------------------------------------------------------------------------

void PhysicsWorld::OnReset() {
    fixedStepWorldStep_ = 0;
    ResetSettings();
    if (worldUsed_ && world_->GetBodyCount() == 0) MakeWorld();
}

void PhysicsWorld::OnFixedStep() {
    fixedStepWorldStep_ = autoSimulation_ && Simulate(Time::kFixedDeltaTime) ? stepCount_ : 0;
}

void PhysicsWorld::OnRender() {
    // Drawn poses lie between the last two steps of the fixed clock; with the simulation off
    // (or a step made by hand since) there is nothing to blend.
    if (fixedStepWorldStep_ == 0 || fixedStepWorldStep_ != stepCount_) return;
    if (!Runtime::Get().HasSystem(&interpolation_)) return;
    interpolation_.Show(bodies_, BodiesNest(), stepCount_, static_cast<float>(Runtime::Get().fixedStepFraction()));
}

void PhysicsWorld::SyncTransforms() {
    if (stepping_) return;
    UseStepPoses();
    // Bodies first: a collider's shape is measured from its body's pose.
    for (Rigidbody2D* body : bodies_) body->SyncFromWorld();
    for (Collider2D* collider : colliders_) collider->SyncFromWorld();
}

bool PhysicsWorld::Simulate(float dt) {
    if (stepping_ || contacts_.delivering()) {
        Log::Error("Physics2D.Simulate was called from inside a physics step or its callbacks; ignored");
        return false;
    }
    if (!(dt > 0.0f) || !std::isfinite(dt)) return false;
    UseStepPoses();
    stepping_ = true;
    ++stepCount_;

    // 1. The scene into Box2D: changed fields, transforms moved by code; scripted moves
    //    become velocities for this step only.
    for (Rigidbody2D* body : bodies_) {
        body->SyncFromWorld();
        body->BeforeStep(dt);
        if (body->interpolation != RigidbodyInterpolation2D::None) body->NoteStepStart(stepCount_);
    }
    for (Collider2D* collider : colliders_) collider->SyncFromWorld();

    // 2. Forces that depend on where things are now.
    for (BuoyancyEffector2D* effector : effectors_) effector->Apply();

    // 3. Box2D; begin/end reports are counted by the tracker as they come.
    world_->Step(dt, kVelocityIterations, kPositionIterations);

    // 4. Box2D back into the scene (scripted velocities undone first).
    WriteBack();

    // 5. Callbacks, with Box2D no longer running.
    contacts_.CollectStepEvents();
    stepping_ = false;
    contacts_.Deliver();
    return true;
}

void PhysicsWorld::WriteBack() {
    // Root bodies first; a body under another object is written after its ancestors, since
    // its world pose is kept through the parent's local space.
    nestedBodies_.clear();
    for (Rigidbody2D* body : bodies_) {
        if (!body->box2dBody()) continue;
        body->AfterStep();
        if (body->interpolation != RigidbodyInterpolation2D::None) body->NoteStepEnd(stepCount_);
        if (body->transform()->parent()) {
            nestedBodies_.push_back(body);
            continue;
        }
        if (body->WriteBack(false)) body->NoteWrittenPose();
    }
    if (nestedBodies_.empty()) return;
    auto depth = [](const Rigidbody2D* b) {
        int d = 0;
        for (const Transform* t = b->transform(); t->parent(); t = t->parent()) ++d;
        return d;
    };
    // Already in order is the common case (often a single body), and a sort would take a
    // buffer from the heap every step.
    const auto shallower = [&](const Rigidbody2D* a, const Rigidbody2D* b) { return depth(a) < depth(b); };
    if (!std::is_sorted(nestedBodies_.begin(), nestedBodies_.end(), shallower))
        std::stable_sort(nestedBodies_.begin(), nestedBodies_.end(), shallower);
    // A parent written above has moved these in world space, so they are always written.
    for (Rigidbody2D* body : nestedBodies_) body->WriteBack(true);
    for (Rigidbody2D* body : nestedBodies_) body->NoteWrittenPose();
}

}  // namespace engine
