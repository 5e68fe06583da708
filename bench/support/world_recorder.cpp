/*
 * Turns the live Box2D world into a list of events by comparing pictures of its bodies. The system
 * that runs before the physics compares each body with its picture in live_ and appends what left,
 * joined, was reshaped or was changed. The one that runs after it replaces those pictures with the
 * state the step ended in, so that the step's own motion is not taken for a change made by the
 * game. stepping_ tells the second half whether the first one ran for this step. The schedule is
 * held by reference and must outlive the recorder.
 */
#include "bench/support/world_recorder.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/system_order.h"
#include "engine/core/time.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/items/i_poolable_component.h"
#include "game/items/item_physics_manger.h"

namespace bench_support {
namespace {

// The component that made the body: its Rigidbody2D, or the collider that made a static body
// of its own. Box2D 2.4 only offers user data through non-const accessors.
const engine::Component* OwnerOf(const b2Body& body) {
    // A non-zero pointer is read as a Rigidbody2D without a check, so nothing else may be stored
    // in a body's user data.
    if (const uintptr_t rigidbody = const_cast<b2Body&>(body).GetUserData().pointer)
        return reinterpret_cast<const engine::Rigidbody2D*>(rigidbody);
    const b2Fixture* fixture = body.GetFixtureList();
    return fixture ? engine::Collider2D::OwnerOf(fixture) : nullptr;
}

// Without a pooled object the life is 0 at all times, and such a body is told from its successor
// by address and owner alone.
uint32_t LifeOf(const engine::Component* owner) {
    const auto* poolable = owner ? owner->gameObject()->GetComponent<game::IPoolableComponent>() : nullptr;
    return poolable ? poolable->generation() : 0;
}

bool IsItem(const engine::Component* owner) {
    return owner && owner->gameObject()->GetComponent<game::ItemPhysicsManger>() != nullptr;
}

// Which fixtures the body has and how they are made, folded into one number (FNV-1a): a body
// that keeps its number kept its shapes.
uint64_t ShapesKey(const b2Body& body) {
    uint64_t key = 1469598103934665603ull;
    auto mix = [&](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            key ^= bytes[i];
            key *= 1099511628211ull;
        }
    };
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        const b2Shape* shape = f->GetShape();
        // Floats and ints go into separate arrays of one type each, so no padding bytes with
        // chance values reach the hash.
        const float surface[] = {shape->m_radius, f->GetDensity(), f->GetFriction(), f->GetRestitution()};
        const b2Filter& filter = f->GetFilterData();
        const int kind[] = {static_cast<int>(shape->GetType()), shape->GetChildCount(), f->IsSensor() ? 1 : 0,
                            filter.categoryBits, filter.maskBits, filter.groupIndex};
        // The fixture's address counts too: a fixture made again at another address changes the
        // key even if its geometry is the same.
        mix(&f, sizeof f);
        mix(surface, sizeof surface);
        mix(kind, sizeof kind);
        if (shape->GetType() == b2Shape::e_circle) mix(&static_cast<const b2CircleShape*>(shape)->m_p, sizeof(b2Vec2));
        if (shape->GetType() == b2Shape::e_polygon) {
            const auto* polygon = static_cast<const b2PolygonShape*>(shape);
            // Only the vertices in use are mixed, for a triangle 3 * 8 = 24 bytes; the rest of the
            // fixed array may hold anything.
            mix(polygon->m_vertices, sizeof(b2Vec2) * static_cast<size_t>(polygon->m_count));
        }
    }
    return key;
}

BodySettings SettingsOf(const b2Body& body) {
    // The values are matched to the members of BodySettings by position, so the order here must
    // follow the struct's.
    return {body.GetLinearDamping(), body.GetAngularDamping(), body.GetGravityScale(),
            body.IsFixedRotation(),  body.IsBullet(),          body.IsEnabled()};
}

bool SameMass(const b2MassData& a, const b2MassData& b) {
    // Exact comparison is enough: an untouched body gives the same bits on each reading, and a
    // tolerance would hide small changes.
    return a.mass == b.mass && a.I == b.I && a.center.x == b.center.x && a.center.y == b.center.y;
}

// Mass is no part of a b2BodyDef, which is why NoteJoin stores it beside the definition.
b2BodyDef DefinitionOf(const b2Body& body) {
    b2BodyDef def;
    def.type = body.GetType();
    def.position = body.GetPosition();
    def.angle = body.GetAngle();
    def.linearVelocity = body.GetLinearVelocity();
    def.angularVelocity = body.GetAngularVelocity();
    def.linearDamping = body.GetLinearDamping();
    def.angularDamping = body.GetAngularDamping();
    def.allowSleep = body.IsSleepingAllowed();
    def.awake = body.IsAwake();
    def.fixedRotation = body.IsFixedRotation();
    def.bullet = body.IsBullet();
    def.enabled = body.IsEnabled();
    def.gravityScale = body.GetGravityScale();
    return def;
}

}  // namespace

int WorldRecorder::BeforeStep::systemOrder() const { return engine::system_order::kPhysics - 1; }
int WorldRecorder::AfterStep::systemOrder() const { return engine::system_order::kPhysics + 1; }

WorldRecorder::WorldRecorder(WorldSchedule& schedule) : schedule_(schedule) {
    const b2World& world = engine::PhysicsWorld::Get().world();
    // Whatever the schedule held is dropped. live_ starts empty, so each body already in the world
    // is written as a Join before the first recorded step.
    schedule_ = {};
    schedule_.gravity = world.GetGravity();
    schedule_.stepSeconds = engine::Time::kFixedDeltaTime;
    schedule_.velocityIterations = engine::PhysicsWorld::kVelocityIterations;
    schedule_.positionIterations = engine::PhysicsWorld::kPositionIterations;
    // The engine is handed the addresses of members, so the recorder must stay where it is until
    // the destructor takes them out again.
    engine::Runtime::Get().AddSystem(&before_);
    engine::Runtime::Get().AddSystem(&after_);
}

WorldRecorder::~WorldRecorder() {
    engine::Runtime::Get().RemoveSystem(&before_);
    engine::Runtime::Get().RemoveSystem(&after_);
}

WorldRecorder::Seen WorldRecorder::SeenNow(const b2Body& body) {
    // The body number stays 0 here; the callers fill it in from live_ or through NoteJoin.
    Seen seen{};
    const engine::Component* owner = OwnerOf(body);
    seen.owner = owner;
    seen.life = LifeOf(owner);
    seen.shapesKey = ShapesKey(body);
    seen.type = body.GetType();
    body.GetMassData(&seen.mass);
    seen.position = body.GetPosition();
    seen.angle = body.GetAngle();
    seen.linearVelocity = body.GetLinearVelocity();
    seen.angularVelocity = body.GetAngularVelocity();
    seen.awake = body.IsAwake();
    seen.settings = SettingsOf(body);
    return seen;
}

void WorldRecorder::NoteJoin(const b2Body& body, Seen& seen, BodyEvent event, std::vector<BodyEvent>& out) {
    BodyCopy copy;
    copy.def = DefinitionOf(body);
    copy.mass = seen.mass;
    copy.shapes = ShapesOf(body);
    copy.item = IsItem(static_cast<const engine::Component*>(seen.owner));
    event.kind = BodyEvent::Kind::Join;
    // The number is the body's index in schedule_.bodies and is never given out twice: with 5
    // bodies stored the next one gets 5, and a pooled object handed out again gets a fresh number.
    event.body = static_cast<int>(schedule_.bodies.size());
    seen.body = event.body;
    schedule_.bodies.push_back(std::move(copy));
    out.push_back(event);
}

// Expects the event to hold the present values already and seen those from the end of the last
// step. If a body ended at x = 2.0 and is now at 2.5, only poseSet becomes true.
void WorldRecorder::NoteChange(const Seen& seen, BodyEvent& event) {
    event.typeSet = seen.type != event.type;
    // Box2D gives a body whose type changed a mass of its own; the game's is put back.
    event.massSet = event.typeSet || !SameMass(seen.mass, event.mass);
    event.poseSet = seen.position.x != event.position.x || seen.position.y != event.position.y || seen.angle != event.angle;
    event.velocitySet = seen.linearVelocity.x != event.linearVelocity.x ||
                        seen.linearVelocity.y != event.linearVelocity.y || seen.angularVelocity != event.angularVelocity;
    event.awakeSet = seen.awake != event.awake;
    event.settingsSet = !(seen.settings == event.settings);
}

void WorldRecorder::NoteBeforeStep() {
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Get();
    stepping_ = physics.autoSimulation();
    // While the simulation is off live_ is left alone, so changes made meanwhile are found before
    // the next recorded step.
    if (!stepping_) return;
    // What the step itself does first; done twice it changes nothing.
    physics.SyncTransforms();
    // The count of finished steps is the index of the coming one: events marked 0 apply before the
    // first step.
    const int step = schedule_.steps;

    // Box2D lists bodies newest first: they are looked at, and joined, in the order made.
    std::vector<const b2Body*> bodies;
    for (const b2Body* b = physics.world().GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
    std::reverse(bodies.begin(), bodies.end());

    // Bodies found again move from live_ to this map, so what remains in live_ after the loop has
    // left the world.
    std::unordered_map<const b2Body*, Seen> still;
    std::vector<BodyEvent> joinsAndChanges;
    for (const b2Body* body : bodies) {
        Seen now = SeenNow(*body);
        BodyEvent event;
        event.step = step;
        event.type = now.type;
        event.mass = now.mass;
        event.position = now.position;
        event.angle = now.angle;
        event.linearVelocity = now.linearVelocity;
        event.angularVelocity = now.angularVelocity;
        event.awake = now.awake;
        event.settings = now.settings;
        auto known = live_.find(body);
        if (known != live_.end() && (known->second.owner != now.owner || known->second.life != now.life)) {
            // Box2D made a new body where an old one was: the old one left.
            BodyEvent leave;
            leave.step = step;
            leave.kind = BodyEvent::Kind::Leave;
            leave.body = known->second.body;
            // Written straight to the schedule, so it stands before the Join of the new body,
            // which waits in joinsAndChanges.
            schedule_.events.push_back(leave);
            live_.erase(known);
            known = live_.end();
        }
        if (known == live_.end()) {
            NoteJoin(*body, now, event, joinsAndChanges);
        } else {
            const Seen& seen = known->second;
            now.body = seen.body;
            event.body = seen.body;
            NoteChange(seen, event);
            if (seen.shapesKey != now.shapesKey) {
                // Copied after NoteChange, so it carries the same flags. The mass is set in any
                // case, since Box2D works it out anew when fixtures with density are added. The
                // shapes index is read before the push and so points at the set added below.
                BodyEvent reshape = event;
                reshape.kind = BodyEvent::Kind::Reshape;
                reshape.shapes = static_cast<int>(schedule_.shapeSets.size());
                reshape.massSet = true;
                schedule_.shapeSets.push_back(ShapesOf(*body));
                joinsAndChanges.push_back(reshape);
            }
            // A body the game left alone writes nothing, however far the last step moved it.
            if (event.typeSet || event.massSet || event.poseSet || event.velocitySet || event.awakeSet ||
                event.settingsSet) {
                event.kind = BodyEvent::Kind::Change;
                joinsAndChanges.push_back(event);
            }
            // This ends the life of the seen reference above; its number was already copied to
            // now.
            live_.erase(known);
        }
        still[body] = now;
    }
    // What left goes first, as the game removed it before anything joined.
    for (const auto& [body, seen] : live_) {
        BodyEvent event;
        event.step = step;
        event.kind = BodyEvent::Kind::Leave;
        event.body = seen.body;
        schedule_.events.push_back(event);
    }
    schedule_.events.insert(schedule_.events.end(), joinsAndChanges.begin(), joinsAndChanges.end());
    live_ = std::move(still);
}

void WorldRecorder::NoteAfterStep() {
    if (!stepping_) return;
    stepping_ = false;
    // Counted only once the step is done, so the events noted before it carry its index.
    ++schedule_.steps;
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Get();
    for (const b2Body* body = physics.world().GetBodyList(); body; body = body->GetNext()) {
        auto known = live_.find(body);
        if (known == live_.end()) continue;  // made by a contact callback: it joins before the next step
        Seen now = SeenNow(*body);
        // The old picture is kept on purpose: the next NoteBeforeStep sees the mismatch and writes
        // a Leave and a Join. A body destroyed during the step likewise stays in live_ until then.
        if (now.owner != known->second.owner || now.life != known->second.life) continue;
        now.body = known->second.body;
        known->second = now;
    }
}

}  // namespace bench_support
