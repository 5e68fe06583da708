/*
 * Pushes floating bodies in two passes for each step. The first asks Box2D's broad phase which
 * shapes lie near each fluid shape, filters them, and keeps the colliders that really overlap in
 * inside_. The second adds up the submerged area of each collider's shapes and applies lift, drag
 * and flow at the centre of that area. The world calls Apply only through the registration that
 * enabling makes, and registered_ keeps that registration paired with its removal.
 */
#include "engine/physics/buoyancy_effector_2d.h"

#include <box2d/b2_body.h>
#include <box2d/b2_broad_phase.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape_distance.h"
#include "engine/physics/submerged_area.h"

namespace engine {

using physics_math::FromB2;
using physics_math::ToB2;

// Covers an effector destroyed while still registered; after EngineDisable the flag is already
// false and the world is not told twice.
BuoyancyEffector2D::~BuoyancyEffector2D() {
    if (registered_) PhysicsWorld::Get().Unregister(this);
}

void BuoyancyEffector2D::EngineEnable() {
    if (!registered_) PhysicsWorld::Get().Register(this);
    registered_ = true;
}

void BuoyancyEffector2D::EngineDisable() {
    if (registered_) PhysicsWorld::Get().Unregister(this);
    registered_ = false;
}

// Only the object's height counts, not its rotation or scale: y 3 with surfaceLevel 0.5 gives 3.5.
float BuoyancyEffector2D::surfaceY() const { return transform()->position().y + surfaceLevel; }

void BuoyancyEffector2D::Apply() {
    PhysicsWorld& world = PhysicsWorld::Get();
    const b2BroadPhase& bp = world.world().GetContactManager().m_broadPhase;
    inside_.clear();
    for (const auto& component : gameObject()->components()) {
        auto* own = ComponentCast<Collider2D>(component.get());
        if (!own || !own->usedByEffector || !own->inWorld()) continue;
        for (const b2Fixture* fluid : own->fixtures()) {
            struct Callback {
                const b2BroadPhase& bp;
                const b2Fixture* fluid;
                const Collider2D* own;
                const BuoyancyEffector2D& effector;
                const PhysicsWorld& world;
                std::vector<Collider2D*>& out;
                bool QueryCallback(int32 proxyId) {
                    auto* proxy = static_cast<b2FixtureProxy*>(bp.GetUserData(proxyId));
                    const b2Fixture* f = proxy->fixture;
                    auto* c = Collider2D::OwnerOf(f);
                    const b2Body* body = f->GetBody();
                    // Returning true tells Box2D to carry on with the query, so each rejected
                    // shape is merely skipped.
                    if (!c || c == own || body->GetType() != b2_dynamicBody || !body->IsAwake()) return true;
                    // Fluid attached to a body must not push that same body through its other
                    // colliders.
                    if (body == fluid->GetBody()) return true;
                    // The mask is tested by layer bit: mask 8 accepts layer 3, since 8 >> 3 is 1.
                    bool wanted = effector.useColliderMask ? ((effector.colliderMask >> c->physicsLayer()) & 1)
                                                           : world.ShouldCollide(own, c);
                    if (!wanted) return true;
                    // Broad phase boxes are larger than their shapes, so a hit there is only a
                    // candidate until the exact shapes are measured.
                    if (MeasureGap(fluid->GetShape(), 0, fluid->GetBody()->GetTransform(), f->GetShape(),
                                   proxy->childIndex, body->GetTransform())
                            .overlapped)
                        out.push_back(c);
                    return true;
                }
            } cb{bp, fluid, own, *this, world, inside_};
            bp.Query(&cb, fluid->GetAABB(0));
        }
    }
    if (inside_.empty()) return;
    // One push per collider however many water shapes it touches, in a fixed order.
    std::sort(inside_.begin(), inside_.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->sequence() < b->sequence(); });
    // unique drops only neighbouring repeats, so it relies on the sort: A, B, A becomes A, A, B
    // and then A, B.
    inside_.erase(std::unique(inside_.begin(), inside_.end()), inside_.end());

    const float level = surfaceY();
    const Vector2 gravity = world.gravity();
    // An angle of 90 degrees with magnitude 10 gives a flow of about (0, 10).
    const float flowRadians = flowAngle * Mathf::Deg2Rad;
    const Vector2 flow{std::cos(flowRadians) * flowMagnitude, std::sin(flowRadians) * flowMagnitude};
    for (Collider2D* c : inside_) {
        b2Body* body = c->hostBody();
        const b2Transform& xf = body->GetTransform();
        float area = 0.0f, totalArea = 0.0f;
        Vector2 weighted;
        for (const b2Fixture* f : c->fixtures()) {
            SubmergedPart part, whole;
            const b2Shape* s = f->GetShape();
            if (s->GetType() == b2Shape::e_circle) {
                auto* circle = static_cast<const b2CircleShape*>(s);
                // Shapes are stored in body space, while the surface is a world height, so points
                // go through the body's pose first.
                Vector2 center = FromB2(b2Mul(xf, circle->m_p));
                part = SubmergedCircle(center, circle->m_radius, level);
                whole.area = Mathf::PI * circle->m_radius * circle->m_radius;
            } else if (s->GetType() == b2Shape::e_polygon) {
                auto* polygon = static_cast<const b2PolygonShape*>(s);
                Vector2 corners[b2_maxPolygonVertices];
                for (int i = 0; i < polygon->m_count; ++i) corners[i] = FromB2(b2Mul(xf, polygon->m_vertices[i]));
                part = SubmergedPolygon(corners, polygon->m_count, level);
                // A surface at infinity puts the whole polygon under water, so the same function
                // yields its full area.
                whole = SubmergedPolygon(corners, polygon->m_count, INFINITY);
            }
            area += part.area;
            totalArea += whole.area;
            // Centroids are weighted by area: area 1 at x 0 and area 3 at x 4 meet at x 3.
            weighted += part.centroid * part.area;
        }
        // Leaves out colliders that touch the fluid's shape but lie above its surface, and keeps
        // the division below away from zero.
        if (area <= 1e-6f) continue;
        b2Vec2 at = ToB2(weighted / area);
        // With gravity (0, -10), density 2, area 0.5 and scale 1 the lift is (0, 10); a body with
        // scale 0 gets none.
        float gravityScale = body->GetGravityScale();
        // Archimedes: the displaced fluid's weight, against the gravity this body feels.
        body->ApplyForce(ToB2(gravity * (-density * area * gravityScale)), at, false);
        // Drag grows with the wetted area, as in Box2D's own buoyancy controller.
        b2Vec2 v = body->GetLinearVelocityFromWorldPoint(at);
        body->ApplyForce(-linearDrag * area * v, at, false);
        if (body->GetMass() > 0.0f)
            body->ApplyTorque(-body->GetInertia() / body->GetMass() * area * body->GetAngularVelocity() * angularDrag,
                              false);
        // The flow is shared by submerged fraction: 1 of 4 units of area under water takes a
        // quarter of flowMagnitude.
        if (flowMagnitude != 0.0f && totalArea > 0.0f) body->ApplyForce(ToB2(flow * (area / totalArea)), at, false);
    }
}

}  // namespace engine
