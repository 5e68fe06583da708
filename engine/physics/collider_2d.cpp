/*
 * Keeps a collider's Box2D shapes in line with its scene object and answers geometry questions
 * from them. Enabling attaches the collider to the nearest enabled body above it, or gives it a
 * static body of its own, and Build then creates the shapes and records the values they were made
 * from. SyncChanges compares those records with the current fields and patches, moves or rebuilds
 * as little as it can. Queries sync first when automatic syncing is on, then read the host body's
 * pose.
 */
#include "engine/physics/collider_2d.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/shape_builder.h"
#include "engine/physics/shape_distance.h"

namespace engine {

using physics_math::Affine2;
using physics_math::FromB2;
using physics_math::ToB2;

namespace {

const PhysicsMaterial2D kDefaultMaterial;

}  // namespace

Collider2D::~Collider2D() {
    // Shapes still built here means EngineDisable never ran (the world was reset): nobody is
    // told, the shapes just go.
    if (registered_ || built_ || attachedBody_) {
        // The shapes go before the attachment, because hostBody finds an attached collider's body
        // through attachedBody_.
        Unbuild(Leave::Silently);
        DetachFromBody();
        if (registered_) PhysicsWorld::Get().Unregister(this);
    }
    // Callbacks queued for this frame may still name it.
    if (everJoined_) PhysicsWorld::Get().contacts().Forget(this);
}

// --- joining and leaving --------------------------------------------------------------------

void Collider2D::EngineEnable() {
    // While a frame is drawn, transforms may hold blended poses; the step's poses must be back
    // before Build measures them.
    PhysicsWorld::Get().UseStepPoses();
    engineEnabled_ = true;
    // Stays set after disabling, so the destructor still clears queued callbacks of a collider
    // that left earlier.
    everJoined_ = true;
    if (!registered_) {
        PhysicsWorld::Get().Register(this);
        registered_ = true;
    }
    AttachToNearestBody();
    Build();
}

void Collider2D::EngineDisable() {
    PhysicsWorld::Get().UseStepPoses();
    // Unbuild needs the attachment to reach the host body and refresh its mass, so detaching comes
    // second.
    Unbuild(Leave::Notify);
    DetachFromBody();
    if (registered_) PhysicsWorld::Get().Unregister(this);
    registered_ = false;
    engineEnabled_ = false;
}

// The search starts at the collider's own object and climbs through its parents. A disabled body
// is passed over, so one further up can still take the collider.
Rigidbody2D* Collider2D::NearestBody() const {
    for (Transform* t = transform(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (auto* rb = ComponentCast<Rigidbody2D>(c.get()); rb && rb->engineEnabled_) return rb;
    return nullptr;
}

void Collider2D::AttachToNearestBody() {
    // Leaving the old body first keeps the collider from being listed twice when the same body is
    // found again.
    DetachFromBody();
    attachedBody_ = NearestBody();
    if (attachedBody_) attachedBody_->colliders_.push_back(this);
}

void Collider2D::DetachFromBody() {
    if (!attachedBody_) return;
    std::erase(attachedBody_->colliders_, this);
    attachedBody_ = nullptr;
}

// Reads back the pointer that Build stores in each shape's user data.
Collider2D* Collider2D::OwnerOf(const b2Fixture* fixture) {
    // Box2D 2.4 only offers user data through a non-const accessor.
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

// Null when the attached body is not simulated, or when a collider without a body has not been
// built.
b2Body* Collider2D::hostBody() const {
    if (ownHost_) return ownHost_;
    return attachedBody_ ? attachedBody_->body_ : nullptr;
}

Affine2 Collider2D::LocalToHost() const {
    // Measured between transforms, not against the Box2D body: a body moved with SetPosition
    // has not been written to its transform yet, and both sides are equally behind.
    const Transform& frame = attachedBody_ ? *attachedBody_->transform() : *transform();
    // A pose holds only position and rotation, so scale stays in the map and ends up in the
    // shapes. Moving or turning a collider together with its frame leaves the map as it was, which
    // is how SyncChanges tells a plain move from a change of shape.
    return Affine2::InverseOf(physics_math::PoseOf(frame)) * Affine2::FromMatrix(transform()->localToWorldMatrix());
}

// The collider's own material wins over its body's, and the shared default applies when neither
// has one. The material is taken whole, never mixed field by field.
const PhysicsMaterial2D& Collider2D::EffectiveMaterial() const {
    if (sharedMaterial) return *sharedMaterial;
    if (attachedBody_ && attachedBody_->sharedMaterial) return *attachedBody_->sharedMaterial;
    return kDefaultMaterial;
}

void Collider2D::Build() {
    if (!engineEnabled_ || built_) return;
    b2Body* host = nullptr;
    if (attachedBody_) {
        // A body that is not simulated takes its colliders out of the world with it.
        if (!attachedBody_->body_) return;
        // Box2D enters new shapes in its broad phase at the body's current pose, so a pending move
        // has to reach the body before any shape is created.
        attachedBody_->PushPoseIfMoved();
        host = attachedBody_->body_;
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        b2Transform pose = physics_math::PoseOf(*transform());
        def.position = pose.p;
        def.angle = pose.q.GetAngle();
        ownHost_ = PhysicsWorld::Get().CreateBody(def);
        host = ownHost_;
    }
    // AddShapes of the box and circle colliders reads the remembered size or radius, not the
    // public field. Without this call first they would build the previous shape.
    RememberShape();
    builtMap_ = LocalToHost();
    builtOffset_ = offset;
    builtDensity_ = density;
    builtTrigger_ = isTrigger;
    layer_ = gameObject()->layer();
    const PhysicsMaterial2D& material = EffectiveMaterial();
    builtFriction_ = material.friction;
    builtBounciness_ = material.bounciness;

    // One builder for all builds (they never nest): a collider on a scaling object is rebuilt
    // at every step, and reuses the room the last build's list took.
    static ShapeBuilder builder(builtMap_, offset);
    // The static builder's constructor runs only for the first build, so each build must hand over
    // its own map and offset here.
    builder.Restart(builtMap_, offset);
    AddShapes(builder);
    for (const PhysicsShape& shape : builder.shapes()) {
        b2FixtureDef def;
        // CreateFixture copies the shape it is given, so pointing into the builder's list is
        // enough and the list can be reused.
        def.shape = std::visit([](const auto& s) -> const b2Shape* { return &s; }, shape);
        def.friction = builtFriction_;
        def.restitution = builtBounciness_;
        // A density of -1 builds as 0, while builtDensity_ keeps -1, so the next sync sees no
        // difference and does not repeat the work.
        def.density = std::fmax(density, 0.0f);
        def.isSensor = isTrigger;
        def.userData.pointer = reinterpret_cast<uintptr_t>(this);
        fixtures_.push_back(host->CreateFixture(&def));
    }
    seenVersion_ = transform()->changeVersion();
    built_ = true;
    // Mass depends on the shapes' areas and densities, so it is worked out once they are all on
    // the body.
    if (attachedBody_) attachedBody_->RefreshMass();
}

// Can be called with nothing built: the shape work is skipped, but unless the mode is Keep the
// contact records are still told that the collider leaves. Keep is for rebuilds, where the
// collider is expected straight back.
void Collider2D::Unbuild(Leave how) {
    if (built_) {
        // Box2D reports the end of every touching contact of these shapes as they go.
        b2Body* host = hostBody();
        // Destroying a static host would also free its shapes, so they are removed one by one
        // while the host still exists.
        for (b2Fixture* f : fixtures_) host->DestroyFixture(f);
        fixtures_.clear();
        if (ownHost_) {
            PhysicsWorld::Get().DestroyBody(ownHost_);
            ownHost_ = nullptr;
        }
        built_ = false;
        if (attachedBody_ && attachedBody_->body_) attachedBody_->RefreshMass();
    }
    if (how != Leave::Keep) PhysicsWorld::Get().contacts().ColliderLeaving(this, how == Leave::Notify);
}

void Collider2D::Rebuild() {
    if (!engineEnabled_) return;
    Unbuild(Leave::Keep);
    // A collider that has a body keeps it; one standing on its own checks whether a body has since
    // appeared on or above its object.
    if (!attachedBody_) AttachToNearestBody();
    Build();
}

// --- changes --------------------------------------------------------------------------------

void Collider2D::SyncFromScene() {
    if (!engineEnabled_) return;
    PhysicsWorld::Get().UseStepPoses();
    SyncChanges();
}

// Only compares, changing nothing. With an unchanged transform an unbuilt collider counts as in
// step, since SyncChanges would have nothing to update for it.
bool Collider2D::InStep() const {
    if (transform()->changeVersion() != seenVersion_) return false;
    if (!built_) return true;
    if (ShapeChanged() || offset.x != builtOffset_.x || offset.y != builtOffset_.y || isTrigger != builtTrigger_ ||
        density != builtDensity_ || gameObject()->layer() != layer_)
        return false;
    const PhysicsMaterial2D& material = EffectiveMaterial();
    return material.friction == builtFriction_ && material.bounciness == builtBounciness_;
}

void Collider2D::SyncChanges() {
    uint32_t version = transform()->changeVersion();
    // A body on the collider's own object is always the nearest one, so a collider on a moving
    // body (whose transform changes every step) skips the search up its hierarchy.
    const bool onOwnBody = attachedBody_ && attachedBody_->engineEnabled_ && attachedBody_->gameObject() == gameObject();
    if (version != seenVersion_ && !onOwnBody && NearestBody() != attachedBody_) {
        // Moved under another body (or out from under one): it belongs to that one now.
        Unbuild(Leave::Keep);
        AttachToNearestBody();
        Build();
        // Build stops early when the new body is not simulated and then records no version;
        // storing it here saves repeating the search on the next sync.
        seenVersion_ = version;
        return;
    }
    // There are no shapes to correct, and Build will read the fields afresh when it runs.
    if (!built_) {
        seenVersion_ = version;
        return;
    }
    // These changes need new shapes. Density, layer and material are patched in place further
    // down, which keeps the existing contacts.
    bool rebuild =
        ShapeChanged() || offset.x != builtOffset_.x || offset.y != builtOffset_.y || isTrigger != builtTrigger_;
    if (!rebuild && version != seenVersion_) {
        seenVersion_ = version;
        // Moving a free-standing collider from x 0 to x 5 gives the same map, so only its host
        // moves. Doubling its scale changes the map and forces a rebuild.
        Affine2 map = LocalToHost();
        if (!map.NearlyEquals(builtMap_)) {
            rebuild = true;  // scaled, or moved against its body
        } else if (ownHost_) {
            b2Transform pose = physics_math::PoseOf(*transform());
            ownHost_->SetTransform(pose.p, pose.q.GetAngle());
            // Whatever rested on the old place must notice that it is gone.
            for (b2ContactEdge* e = ownHost_->GetContactList(); e; e = e->next) e->other->SetAwake(true);
        }
    }
    // Build records density, layer and material as well, so nothing is left to patch after it.
    if (rebuild) {
        Unbuild(Leave::Keep);
        Build();
        return;
    }
    if (density != builtDensity_) {
        builtDensity_ = density;
        // Box2D does not recompute a body's mass when a shape's density changes, hence the refresh
        // that follows.
        for (b2Fixture* f : fixtures_) f->SetDensity(std::fmax(density, 0.0f));
        if (attachedBody_) attachedBody_->RefreshMass();
    }
    if (int layer = gameObject()->layer(); layer != layer_) {
        layer_ = layer;
        // Refilter has Box2D put the shape's existing contacts through the collision filter again,
        // so pairs the new layer rules out can end.
        for (b2Fixture* f : fixtures_) f->Refilter();
    }
    const PhysicsMaterial2D& material = EffectiveMaterial();
    if (material.friction != builtFriction_ || material.bounciness != builtBounciness_) {
        builtFriction_ = material.friction;
        builtBounciness_ = material.bounciness;
        for (b2Fixture* f : fixtures_) {
            f->SetFriction(builtFriction_);
            f->SetRestitution(builtBounciness_);
        }
        // Existing contacts keep the mix they were made with unless told, and a body resting
        // on ice that was rubber a moment ago has to wake up to slide.
        if (b2Body* host = hostBody()) {
            if (host->GetType() != b2_staticBody) host->SetAwake(true);
            for (b2ContactEdge* e = host->GetContactList(); e; e = e->next) {
                Collider2D* a = OwnerOf(e->contact->GetFixtureA());
                Collider2D* b = OwnerOf(e->contact->GetFixtureB());
                // The list holds the contacts of every collider on the host, so those of its
                // siblings are passed over.
                if (a == this || b == this) {
                    e->contact->ResetFriction();
                    e->contact->ResetRestitution();
                    e->other->SetAwake(true);
                }
            }
        }
    }
}

void Collider2D::SetDensity(float value) {
    density = value;
    SyncFromScene();
}
void Collider2D::SetIsTrigger(bool value) {
    isTrigger = value;
    SyncFromScene();
}
// The buoyancy effector reads this flag at each step and no shape is built from it, so there is
// nothing to sync.
void Collider2D::SetUsedByEffector(bool value) { usedByEffector = value; }
void Collider2D::SetOffset(Vector2 value) {
    offset = value;
    SyncFromScene();
}
// Passing null falls back to the body's material, or to the default one.
void Collider2D::SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material) {
    sharedMaterial = std::move(material);
    SyncFromScene();
}

// --- geometry -------------------------------------------------------------------------------

void Collider2D::SyncForQuery() const {
    // With automatic syncing off, queries answer from the shapes and poses of the last sync, even
    // if the scene has moved on.
    if (!Physics2D::autoSyncTransforms) return;
    auto* self = const_cast<Collider2D*>(this);
    // Queries place the shapes by the host's Box2D pose, so an attached body has to be brought up
    // to date too.
    if (attachedBody_) attachedBody_->SyncFromScene();
    self->SyncFromScene();
}

Bounds Collider2D::bounds() const {
    SyncForQuery();
    // A collider without shapes reports a zero-sized box at the origin, not one at its object.
    if (!built_ || fixtures_.empty()) return Bounds{};
    const b2Transform& xf = hostBody()->GetTransform();
    // The box starts inside out, so the first point sets both ends: a circle at x 3 with radius
    // 0.5 gives 2.5 to 3.5.
    float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
    auto add = [&](b2Vec2 p, float r) {
        lo[0] = std::fmin(lo[0], p.x - r);
        lo[1] = std::fmin(lo[1], p.y - r);
        hi[0] = std::fmax(hi[0], p.x + r);
        hi[1] = std::fmax(hi[1], p.y + r);
    };
    for (const b2Fixture* f : fixtures_) {
        const b2Shape* s = f->GetShape();
        switch (s->GetType()) {
            case b2Shape::e_circle: {
                auto* c = static_cast<const b2CircleShape*>(s);
                add(b2Mul(xf, c->m_p), c->m_radius);
                break;
            }
            case b2Shape::e_polygon: {
                auto* p = static_cast<const b2PolygonShape*>(s);
                for (int i = 0; i < p->m_count; ++i) add(b2Mul(xf, p->m_vertices[i]), 0.0f);
                break;
            }
            case b2Shape::e_edge: {
                auto* e = static_cast<const b2EdgeShape*>(s);
                add(b2Mul(xf, e->m_vertex1), 0.0f);
                add(b2Mul(xf, e->m_vertex2), 0.0f);
                break;
            }
            default:
                break;
        }
    }
    Bounds b;
    float z = transform()->position().z;
    // Both corners share the object's z, which makes the box flat: its z extent is 0.
    b.SetMinMax({lo[0], lo[1], z}, {hi[0], hi[1], z});
    return b;
}

// Edges enclose no area, so Box2D finds no point inside them; a collider without shapes also gives
// false.
bool Collider2D::OverlapPoint(Vector2 point) const {
    SyncForQuery();
    for (const b2Fixture* f : fixtures_)
        if (f->TestPoint(ToB2(point))) return true;
    return false;
}

Vector2 Collider2D::ClosestPoint(Vector2 position) const {
    SyncForQuery();
    // A point inside the collider is its own closest point, and so is any point when there are no
    // shapes to measure.
    if (fixtures_.empty() || OverlapPoint(position)) return position;
    b2CircleShape probe;
    // A circle of radius 0 stands for the point. Its centre is already in world space, so it is
    // measured with the identity pose.
    probe.m_radius = 0.0f;
    probe.m_p = ToB2(position);
    const b2Transform identity(b2Vec2(0, 0), b2Rot(0));
    const b2Transform& xf = hostBody()->GetTransform();
    ShapeGap best;
    for (const b2Fixture* f : fixtures_)
        for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            ShapeGap g = MeasureGap(f->GetShape(), child, xf, &probe, 0, identity);
            if (g.distance < best.distance) best = g;
        }
    return FromB2(best.pointA);
}

ColliderDistance2D Collider2D::Distance(const Collider2D* other) const {
    ColliderDistance2D result;
    if (!other) return result;
    SyncForQuery();
    other->SyncForQuery();
    // A null or shapeless collider returns the default result, before isValid is set.
    if (fixtures_.empty() || other->fixtures_.empty()) return result;
    const b2Transform& xfA = hostBody()->GetTransform();
    const b2Transform& xfB = other->hostBody()->GetTransform();
    ShapeGap best;
    for (const b2Fixture* fa : fixtures_)
        for (const b2Fixture* fb : other->fixtures_)
            for (int ca = 0; ca < fa->GetShape()->GetChildCount(); ++ca)
                for (int cb = 0; cb < fb->GetShape()->GetChildCount(); ++cb) {
                    ShapeGap g = MeasureGap(fa->GetShape(), ca, xfA, fb->GetShape(), cb, xfB);
                    // An overlapping pair replaces a separate one whatever their distances, so an
                    // overlap in any pair of parts is reported.
                    if (g.distance < best.distance || (g.overlapped && !best.overlapped)) best = g;
                }
    result.isValid = true;
    result.pointA = FromB2(best.pointA);
    result.pointB = FromB2(best.pointB);
    result.distance = best.distance;
    result.isOverlapped = best.overlapped;
    // Points from this collider towards the other when they are apart: from (0, 0) to (3, 4) it is
    // (0.6, 0.8).
    result.normal = (result.pointB - result.pointA).normalized();
    return result;
}

// Answered from the recorded contacts without syncing, so a move made since they were recorded
// does not show yet.
bool Collider2D::IsTouching(const Collider2D* other) const {
    return other && PhysicsWorld::Get().contacts().IsTouching(this, other);
}

bool Collider2D::IsTouchingLayers(int layerMask) const {
    if (!built_) return false;
    bool touching = false;
    PhysicsWorld::Get().contacts().ForEachTouching([&](const Collider2D* a, const Collider2D* b) {
        // This collider may be on either side of a pair, so both are checked. The other's layer is
        // the one its shapes were last built or synced with: mask 4 accepts layer 2.
        if (a == this && ((layerMask >> b->layer_) & 1)) touching = true;
        if (b == this && ((layerMask >> a->layer_) & 1)) touching = true;
    });
    return touching;
}

}  // namespace engine
