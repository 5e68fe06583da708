/*
 * Ties a scene object to a Box2D body and carries changes both ways. Enabling creates the body and
 * claims the colliders beneath it; with `simulated` off the component keeps its colliders but has
 * no body. Public fields hold the wanted state and `applied_` what the body last received, so a
 * sync sends just the differences. Around a step, BeforeStep turns pending moves into velocity,
 * AfterStep restores the old velocity and the frozen axes, WriteBack copies the pose to the
 * transform, and NoteWrittenPose marks that write as seen.
 */
#include "engine/physics/rigidbody_2d.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_math.h"
#include "engine/physics/physics_world.h"

namespace engine {

using physics_math::FromB2;
using physics_math::ToB2;

namespace {

// A value other than Kinematic or Static becomes a dynamic body.
b2BodyType BodyTypeOf(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

}  // namespace

Rigidbody2D::~Rigidbody2D() {
    // Reached without EngineDisable only when the world is reset: tell nobody, just make sure
    // no collider keeps pointers into the body Box2D is about to free.
    for (Collider2D* c : colliders_) {
        if (c->built_) PhysicsWorld::Get().contacts().ColliderLeaving(c, false);
        // The fixtures are forgotten, not destroyed one by one: destroying the body below frees
        // them.
        c->fixtures_.clear();
        c->built_ = false;
        c->attachedBody_ = nullptr;
    }
    colliders_.clear();
    if (body_) {
        PhysicsWorld::Get().DestroyBody(body_);
        body_ = nullptr;
    }
    if (registered_) PhysicsWorld::Get().Unregister(this);
}

// --- joining and leaving --------------------------------------------------------------------

void Rigidbody2D::EngineEnable() {
    PhysicsWorld::Get().UseStepPoses();
    engineEnabled_ = true;
    PhysicsWorld::Get().Register(this);
    registered_ = true;
    // The body comes first so that claimed colliders have something to build on. Without
    // `simulated` they are still claimed, and a later EnterWorld builds them.
    if (simulated) EnterWorld();
    ClaimColliders();
}

void Rigidbody2D::EngineDisable() {
    PhysicsWorld::Get().UseStepPoses();
    // Colliders that stay active become static (or join a body further up); the others leave.
    std::vector<Collider2D*> released = std::move(colliders_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly. `released` is
    // walked twice: once to unbuild before the body is destroyed, once to rebuild elsewhere.
    colliders_.clear();
    for (Collider2D* c : released) {
        bool stays = c->isActiveAndEnabled() && !c->gameObject()->markedForDestroy();
        c->Unbuild(stays ? Collider2D::Leave::Keep : Collider2D::Leave::Notify);
        c->attachedBody_ = nullptr;
    }
    if (body_) {
        PhysicsWorld::Get().DestroyBody(body_);
        body_ = nullptr;
    }
    // Cleared before the colliders look for their next body, so this one no longer counts as
    // enabled during that search.
    engineEnabled_ = false;
    for (Collider2D* c : released)
        if (c->engineEnabled_ && c->isActiveAndEnabled() && !c->gameObject()->markedForDestroy()) {
            c->AttachToNearestBody();
            c->Build();
        }
    PhysicsWorld::Get().Unregister(this);
    registered_ = false;
}

void Rigidbody2D::CollectOwnColliders(GameObject* object, std::vector<Collider2D*>& out) const {
    for (const auto& c : object->components())
        if (auto* collider = ComponentCast<Collider2D>(c.get())) out.push_back(collider);
    // The walk stops at objects that carry a body of their own: their subtree is theirs.
    for (Transform* child : object->transform()->children()) {
        GameObject* g = child->gameObject();
        bool ownBody = false;
        // A body that is active but not yet enabled by the engine also owns its subtree, so the
        // result does not depend on which body is enabled first. A retired body does not count.
        for (const auto& c : g->components())
            if (auto* rb = ComponentCast<Rigidbody2D>(c.get()); rb && rb != this && !rb->retired())
                ownBody = ownBody || rb->engineEnabled_ || rb->isActiveAndEnabled();
        if (!ownBody) CollectOwnColliders(g, out);
    }
}

void Rigidbody2D::ClaimColliders() {
    // Adding a body to an object that has colliders moves them onto it.
    std::vector<Collider2D*> candidates;
    CollectOwnColliders(gameObject(), candidates);
    for (Collider2D* c : candidates) {
        // Collecting ignores whether a collider is enabled, so that is checked here. Those already
        // on this body are skipped, or they would be listed twice.
        if (!c->engineEnabled_ || c->attachedBody_ == this) continue;
        // The order matters: shapes leave the old body while the collider still points to it, and
        // are built again once it points to this one.
        c->Unbuild(Collider2D::Leave::Keep);
        c->DetachFromBody();
        c->attachedBody_ = this;
        colliders_.push_back(c);
        c->Build();
    }
}

void Rigidbody2D::EnterWorld() {
    // Makes a repeated call harmless; SetSimulated(true) may come while the body exists.
    if (body_) return;
    b2BodyDef def;
    def.type = BodyTypeOf(bodyType);
    b2Transform pose = physics_math::PoseOf(*transform());
    def.position = pose.p;
    def.angle = pose.q.GetAngle();
    def.awake = sleepMode != RigidbodySleepMode2D::StartAsleep;
    def.allowSleep = sleepMode != RigidbodySleepMode2D::NeverSleep;
    def.bullet = collisionDetectionMode == CollisionDetectionMode2D::Continuous;
    def.fixedRotation = HasConstraint(constraints, RigidbodyConstraints2D::FreezeRotation);
    def.linearDamping = drag;
    def.angularDamping = angularDrag;
    def.gravityScale = gravityScale;
    // Lets code that holds the Box2D body find its way back to this component.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = PhysicsWorld::Get().CreateBody(def);
    // The body was just created from these values, so the next ApplyFields finds no difference. A
    // new field needs an entry here, in the body definition and in ApplyFields.
    applied_ = {bodyType,  useAutoMass, mass, drag, angularDrag, gravityScale, collisionDetectionMode,
                sleepMode, constraints};
    seenVersion_ = transform()->changeVersion();
    lastPosition_ = body_->GetPosition();
    lastAngle_ = body_->GetAngle();
    frozenPosition_ = body_->GetPosition();
    // Drops moves requested before the body existed, and a `moving_` left by an earlier body,
    // whose saved velocity must not reach this one.
    movePending_ = rotatePending_ = moving_ = false;
    // Fixtures go on before the mass is worked out, because Box2D sums the mass from them.
    for (Collider2D* c : colliders_) c->Build();
    RefreshMass();
}

void Rigidbody2D::LeaveWorld() {
    if (!body_) return;
    // The colliders stay in `colliders_`, so EnterWorld can build them again on a new body.
    for (Collider2D* c : colliders_) c->Unbuild(Collider2D::Leave::Notify);
    PhysicsWorld::Get().DestroyBody(body_);
    body_ = nullptr;
}

// --- fields ---------------------------------------------------------------------------------

void Rigidbody2D::SyncFromScene() {
    if (!engineEnabled_) return;
    PhysicsWorld::Get().UseStepPoses();
    SyncChanges();
}

uint32_t Rigidbody2D::TransformVersion() const { return transform()->changeVersion(); }

void Rigidbody2D::SyncChanges() {
    // Catches `simulated` being written directly as well as through its setter: the field and the
    // existence of a body must agree. After EnterWorld the two calls below find nothing to do,
    // since it took fresh snapshots.
    if (simulated != (body_ != nullptr)) {
        if (simulated)
            EnterWorld();
        else
            LeaveWorld();
    }
    if (!body_) return;
    ApplyFields();
    PushPoseIfMoved();
}

void Rigidbody2D::ApplyFields() {
    if (!body_) return;
    bool massChanged = false;
    if (bodyType != applied_.bodyType) {
        body_->SetType(BodyTypeOf(bodyType));
        applied_.bodyType = bodyType;
        // Box2D recomputes the mass from the fixtures when the type changes, which would lose an
        // explicit `mass`.
        massChanged = true;
    }
    if (gravityScale != applied_.gravityScale) {
        body_->SetGravityScale(gravityScale);
        // A sleeping body is not integrated, so without waking it would ignore the new gravity.
        body_->SetAwake(true);
        applied_.gravityScale = gravityScale;
    }
    if (drag != applied_.drag) body_->SetLinearDamping(applied_.drag = drag);
    if (angularDrag != applied_.angularDrag) body_->SetAngularDamping(applied_.angularDrag = angularDrag);
    if (collisionDetectionMode != applied_.collisionDetectionMode) {
        applied_.collisionDetectionMode = collisionDetectionMode;
        body_->SetBullet(collisionDetectionMode == CollisionDetectionMode2D::Continuous);
    }
    // StartAsleep matters at body creation alone; switching to it later merely permits sleeping.
    if (sleepMode != applied_.sleepMode) {
        applied_.sleepMode = sleepMode;
        body_->SetSleepingAllowed(sleepMode != RigidbodySleepMode2D::NeverSleep);
    }
    if (constraints != applied_.constraints) {
        applied_.constraints = constraints;
        body_->SetFixedRotation(HasConstraint(constraints, RigidbodyConstraints2D::FreezeRotation));
        // Newly frozen axes hold the place where the body is now. Changing fixed rotation also
        // resets Box2D's mass data, hence the refresh.
        frozenPosition_ = body_->GetPosition();
        massChanged = true;
    }
    if (mass != applied_.mass || useAutoMass != applied_.useAutoMass) {
        applied_.mass = mass;
        applied_.useAutoMass = useAutoMass;
        massChanged = true;
    }
    if (massChanged) RefreshMass();
}

void Rigidbody2D::RefreshMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // Starts from the fixtures' own mass, so repeated calls do not scale an already scaled value.
    body_->ResetMassData();
    if (useAutoMass) return;
    // Keep the shape of the mass distribution the colliders give, scaled to `mass`.
    b2MassData data;
    body_->GetMassData(&data);
    // Box2D replaces a mass of zero or less with 1, so such values are raised to a tiny positive
    // mass instead.
    float target = std::fmax(mass, 1e-4f);
    float centerSq = b2Dot(data.center, data.center);
    if (data.mass > 0.0f) {
        // Box2D gives the inertia about the body origin. The part about the centre of mass scales
        // with mass, then the offset is added back. With mass 2, inertia 10, centre (1, 0) and
        // target 6: 10 - 2 = 8, then 8 * 3 + 6 = 30.
        float aboutCenter = data.I - data.mass * centerSq;
        data.I = aboutCenter * (target / data.mass) + target * centerSq;
    } else {
        // With no mass from fixtures there is no distribution to scale; zero inertia means torque
        // does not turn the body.
        data.I = 0.0f;
    }
    data.mass = target;
    body_->SetMassData(&data);
}

void Rigidbody2D::PushPoseIfMoved() {
    if (!body_) return;
    uint32_t version = transform()->changeVersion();
    if (version == seenVersion_) return;
    seenVersion_ = version;
    b2Transform pose = physics_math::PoseOf(*transform());
    const b2Transform& now = body_->GetTransform();
    // The version can change without the 2D pose doing so, for example on a move along z. The body
    // is then neither teleported nor woken.
    if (pose.p.x != now.p.x || pose.p.y != now.p.y || pose.q.s != now.q.s || pose.q.c != now.q.c) {
        body_->SetTransform(pose.p, pose.q.GetAngle());
        body_->SetAwake(true);
        frozenPosition_ = pose.p;
    }
    // Keeps WriteBack from taking this pose for movement by the solver and writing it back.
    lastPosition_ = body_->GetPosition();
    lastAngle_ = body_->GetAngle();
}

// Like the field setters below, this stores the value and lets ApplyFields send it at once.
// Without a body the value waits in the field for EnterWorld.
void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    bodyType = type;
    ApplyFields();
}
void Rigidbody2D::SetIsKinematic(bool kinematic) {
    SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}
void Rigidbody2D::SetSimulated(bool value) {
    simulated = value;
    // Before enabling, the value is just stored; EngineEnable acts on it.
    if (!engineEnabled_) return;
    if (value)
        EnterWorld();
    else
        LeaveWorld();
}
void Rigidbody2D::SetMass(float value) {
    mass = value;
    ApplyFields();
}
void Rigidbody2D::SetUseAutoMass(bool value) {
    useAutoMass = value;
    ApplyFields();
}
void Rigidbody2D::SetDrag(float value) {
    drag = value;
    ApplyFields();
}
void Rigidbody2D::SetAngularDrag(float value) {
    angularDrag = value;
    ApplyFields();
}
void Rigidbody2D::SetGravityScale(float value) {
    gravityScale = value;
    ApplyFields();
}
void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
    collisionDetectionMode = mode;
    ApplyFields();
}
void Rigidbody2D::SetSleepMode(RigidbodySleepMode2D mode) {
    sleepMode = mode;
    ApplyFields();
}
void Rigidbody2D::SetConstraints(RigidbodyConstraints2D value) {
    constraints = value;
    ApplyFields();
}
void Rigidbody2D::SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material) {
    sharedMaterial = std::move(material);
    for (Collider2D* c : colliders_) c->SyncFromScene();
}

// --- state ----------------------------------------------------------------------------------

Vector2 Rigidbody2D::velocity() const { return body_ ? FromB2(body_->GetLinearVelocity()) : Vector2{}; }

void Rigidbody2D::SetVelocity(Vector2 v) {
    // Without a body the velocity is dropped, not kept for later.
    if (!body_) return;
    body_->SetLinearVelocity(ToB2(v));
    // Box2D only wakes for a non-zero velocity; a body told to stop must stop now too.
    if (v.x != 0.0f || v.y != 0.0f) body_->SetAwake(true);
}

float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * Mathf::Rad2Deg : 0.0f; }

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!body_) return;
    body_->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

Vector2 Rigidbody2D::position() const {
    if (body_) return FromB2(body_->GetPosition());
    Vector3 p = transform()->position();
    return {p.x, p.y};
}

// Teleports the body alone. The transform follows at the next WriteBack, unless the scene changes
// the transform first, in which case PushPoseIfMoved overrides this position.
void Rigidbody2D::SetPosition(Vector2 p) {
    if (!body_) return;
    body_->SetTransform(ToB2(p), body_->GetAngle());
    body_->SetAwake(true);
    frozenPosition_ = body_->GetPosition();
}

float Rigidbody2D::rotation() const {
    // Box2D does not wrap the angle, so a body that has turned twice reads 720.
    if (body_) return body_->GetAngle() * Mathf::Rad2Deg;
    return physics_math::ZAngle(transform()->rotation()) * Mathf::Rad2Deg;
}

void Rigidbody2D::SetRotation(float degrees) {
    if (!body_) return;
    body_->SetTransform(body_->GetPosition(), degrees * Mathf::Deg2Rad);
    body_->SetAwake(true);
}

// Records the target for the next BeforeStep; a second call before then replaces the first.
void Rigidbody2D::MovePosition(Vector2 target) {
    moveTarget_ = target;
    movePending_ = true;
}

void Rigidbody2D::MoveRotation(float degrees) {
    moveAngle_ = degrees * Mathf::Deg2Rad;
    rotatePending_ = true;
}

// The mass Box2D is using, which can differ from the `mass` field: it is 0 for static and
// kinematic bodies.
float Rigidbody2D::currentMass() const { return body_ ? body_->GetMass() : 0.0f; }
float Rigidbody2D::inertia() const { return body_ ? body_->GetInertia() : 0.0f; }
Vector2 Rigidbody2D::centerOfMass() const { return body_ ? FromB2(body_->GetLocalCenter()) : Vector2{}; }
Vector2 Rigidbody2D::worldCenterOfMass() const { return body_ ? FromB2(body_->GetWorldCenter()) : position(); }

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!body_) return;
    // A force builds up and acts over the next step; an impulse changes the velocity at once. Both
    // wake the body, and Box2D ignores them on bodies that are not dynamic.
    if (mode == ForceMode2D::Force)
        body_->ApplyForceToCenter(ToB2(force), true);
    else
        body_->ApplyLinearImpulseToCenter(ToB2(force), true);
}

void Rigidbody2D::AddRelativeForce(Vector2 force, ForceMode2D mode) {
    if (!body_) return;
    AddForce(FromB2(body_->GetWorldVector(ToB2(force))), mode);
}

// Takes a world position; away from the centre of mass the push also spins the body.
void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode) {
    if (!body_) return;
    if (mode == ForceMode2D::Force)
        body_->ApplyForce(ToB2(force), ToB2(position), true);
    else
        body_->ApplyLinearImpulse(ToB2(force), ToB2(position), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!body_) return;
    if (mode == ForceMode2D::Force)
        body_->ApplyTorque(torque, true);
    else
        body_->ApplyAngularImpulse(torque, true);
}

void Rigidbody2D::Sleep() {
    // Putting a body to sleep also zeroes its velocity and pending forces in Box2D.
    if (body_) body_->SetAwake(false);
}
void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}
// No body counts as sleeping, so this stays the exact opposite of IsAwake.
bool Rigidbody2D::IsSleeping() const { return !body_ || !body_->IsAwake(); }
bool Rigidbody2D::IsAwake() const { return body_ && body_->IsAwake(); }

// Points are shifted and rotated, vectors just rotated. For a body at (2, 0) turned 90 degrees,
// world (2, 1) becomes (1, 0) as a point but (1, -2) as a vector.
Vector2 Rigidbody2D::GetPoint(Vector2 worldPoint) const {
    if (!body_) return worldPoint;
    return FromB2(body_->GetLocalPoint(ToB2(worldPoint)));
}
Vector2 Rigidbody2D::GetRelativePoint(Vector2 localPoint) const {
    if (!body_) return localPoint;
    return FromB2(body_->GetWorldPoint(ToB2(localPoint)));
}
Vector2 Rigidbody2D::GetVector(Vector2 worldVector) const {
    if (!body_) return worldVector;
    return FromB2(body_->GetLocalVector(ToB2(worldVector)));
}
Vector2 Rigidbody2D::GetRelativeVector(Vector2 localVector) const {
    if (!body_) return localVector;
    return FromB2(body_->GetWorldVector(ToB2(localVector)));
}
Vector2 Rigidbody2D::GetPointVelocity(Vector2 worldPoint) const {
    // The result includes the spin, so it varies with distance from the centre of mass.
    if (!body_) return {};
    return FromB2(body_->GetLinearVelocityFromWorldPoint(ToB2(worldPoint)));
}

bool Rigidbody2D::IsTouching(const Collider2D* collider) const {
    for (const Collider2D* own : colliders_)
        if (own->IsTouching(collider)) return true;
    return false;
}

bool Rigidbody2D::IsTouchingLayers(int layerMask) const {
    if (!body_) return false;
    bool touching = false;
    PhysicsWorld::Get().contacts().ForEachTouching([&](const Collider2D* a, const Collider2D* b) {
        // The walk over contacts cannot be stopped early, so the remaining pairs are skipped here.
        if (touching) return;
        // Either side of a pair may be ours, so both are tested. Layer n is bit n of the mask:
        // layer 3 needs a mask containing 8.
        if (a->attachedBody_ == this && ((layerMask >> b->physicsLayer()) & 1)) touching = true;
        if (b->attachedBody_ == this && ((layerMask >> a->physicsLayer()) & 1)) touching = true;
    });
    return touching;
}

// --- around the step ------------------------------------------------------------------------

void Rigidbody2D::BeforeStep(float dt) {
    if (!body_) {
        // Without a body the request is dropped, so it cannot fire when a body appears later.
        movePending_ = rotatePending_ = false;
        return;
    }
    if (movePending_ || rotatePending_) {
        // Both velocities are saved even if one move is pending, because AfterStep restores both.
        savedVelocity_ = body_->GetLinearVelocity();
        savedAngularVelocity_ = body_->GetAngularVelocity();
        // The body travels to the target during the step and so can hit things on the way. From x
        // = 1 to x = 2 with dt = 0.02 it gets a speed of 50. `dt` must not be zero.
        if (movePending_) body_->SetLinearVelocity((1.0f / dt) * (ToB2(moveTarget_) - body_->GetPosition()));
        // The plain difference is used, not the shorter way round: from 350 to 10 degrees turns
        // back by 340.
        if (rotatePending_) body_->SetAngularVelocity((moveAngle_ - body_->GetAngle()) / dt);
        body_->SetAwake(true);
        moving_ = true;
        movePending_ = rotatePending_ = false;
    }
    // Runs after the move so that a frozen axis cancels that part of it too.
    if (HasConstraint(constraints, RigidbodyConstraints2D::FreezePosition)) {
        b2Vec2 v = body_->GetLinearVelocity();
        if (HasConstraint(constraints, RigidbodyConstraints2D::FreezePositionX)) v.x = 0.0f;
        if (HasConstraint(constraints, RigidbodyConstraints2D::FreezePositionY)) v.y = 0.0f;
        body_->SetLinearVelocity(v);
    }
}

void Rigidbody2D::AfterStep() {
    if (!body_) return;
    if (moving_) {
        moving_ = false;
        body_->SetLinearVelocity(savedVelocity_);
        body_->SetAngularVelocity(savedAngularVelocity_);
        // After a move, the place reached becomes the new anchor, so the code below does not pull
        // the body back.
        frozenPosition_ = body_->GetPosition();
    }
    // Box2D has no per-axis lock, so a frozen axis is put back after the solver moved it.
    if (HasConstraint(constraints, RigidbodyConstraints2D::FreezePosition)) {
        b2Vec2 p = body_->GetPosition(), v = body_->GetLinearVelocity();
        if (HasConstraint(constraints, RigidbodyConstraints2D::FreezePositionX)) p.x = frozenPosition_.x, v.x = 0.0f;
        if (HasConstraint(constraints, RigidbodyConstraints2D::FreezePositionY)) p.y = frozenPosition_.y, v.y = 0.0f;
        // Setting the transform makes Box2D update its collision proxies, so it is skipped when
        // nothing shifted.
        if (p.x != body_->GetPosition().x || p.y != body_->GetPosition().y) body_->SetTransform(p, body_->GetAngle());
        body_->SetLinearVelocity(v);
    }
}

bool Rigidbody2D::WriteBack(bool force) {
    if (!body_ || body_->GetType() == b2_staticBody) return false;
    const b2Vec2& p = body_->GetPosition();
    float angle = body_->GetAngle();
    // An exact comparison: a resting body leaves its transform untouched, unless `force` asks for
    // the write.
    if (!force && p.x == lastPosition_.x && p.y == lastPosition_.y && angle == lastAngle_) return false;
    lastPosition_ = p;
    lastAngle_ = angle;
    Transform* t = transform();
    // Physics knows nothing of z, so the object's own depth is kept. Without a parent, local and
    // world z are the same.
    float z = t->parent() ? t->position().z : t->localPosition().z;
    t->SetPositionAndRotation(Vector3(p.x, p.y, z), physics_math::ZRotation(body_->GetTransform().q));
    return true;
}

void Rigidbody2D::NoteStepStart(uint64_t step) {
    if (!body_) return;
    stepPoses_.from = body_->GetPosition();
    stepPoses_.fromAngle = body_->GetAngle();
    stepPoses_.step = step;
    // Marks the pair of poses as incomplete until NoteStepEnd fills in the second half.
    stepPoses_.ended = false;
}

void Rigidbody2D::NoteStepEnd(uint64_t step) {
    // The step number must match, so an end pose is not paired with a start from another step.
    if (!body_ || stepPoses_.step != step) return;
    stepPoses_.to = body_->GetPosition();
    stepPoses_.toAngle = body_->GetAngle();
    stepPoses_.ended = true;
}

void Rigidbody2D::NoteWrittenPose() {
    // Without this, PushPoseIfMoved would take the engine's own write for a scene edit and could
    // push a rounded pose back into the body. The colliders track versions of their own, so theirs
    // are brought up to date too.
    seenVersion_ = transform()->changeVersion();
    for (Collider2D* c : colliders_) c->seenVersion_ = c->transform()->changeVersion();
}

}  // namespace engine
