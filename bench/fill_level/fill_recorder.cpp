/*
 * Turns the physics of a running game into a schedule that can be replayed without the game. One
 * system sits just before physics in the order and one just after, so each world step lies between
 * two notes. The note before the step compares the item bodies with live_ and writes a Leave, Join
 * or Change for what differs; the note after it stores the step's results in live_. Movement made
 * by the step itself is therefore not taken for a change made by the game.
 */
#include "bench/fill_level/fill_recorder.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/system_order.h"
#include "engine/core/time.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/items/i_poolable_component.h"
#include "game/items/item_physics_manger.h"

namespace fill_bench {
namespace {

bool IsItem(const engine::Rigidbody2D& body) {
    return body.gameObject()->GetComponent<game::ItemPhysicsManger>() != nullptr;
}

// NoteBeforeStep treats a changed number as a new body, even when the b2Body and its rigidbody are
// the same objects. Without a poolable component the number is 0, and only the two pointers tell
// bodies apart.
uint32_t LifeOf(const engine::Rigidbody2D& body) {
    const auto* poolable = body.gameObject()->GetComponent<game::IPoolableComponent>();
    return poolable ? poolable->generation() : 0;
}

// A definition has no room for mass, which is why BodyCopy carries it separately. The user data
// keeps its default, so a replayed body does not point back to a game object.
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

int FillRecorder::BeforeStep::systemOrder() const { return engine::system_order::kPhysics - 1; }
int FillRecorder::AfterStep::systemOrder() const { return engine::system_order::kPhysics + 1; }

// Whatever the caller's schedule held is cleared first. Gravity is read once here, so the schedule
// has a single value for the whole recording.
FillRecorder::FillRecorder(FillSchedule& schedule) : schedule_(schedule) {
    const b2World& world = engine::PhysicsWorld::Get().world();
    schedule_ = {};
    schedule_.gravity = world.GetGravity();
    schedule_.stepSeconds = engine::Time::kFixedDeltaTime;
    schedule_.velocityIterations = engine::PhysicsWorld::kVelocityIterations;
    schedule_.positionIterations = engine::PhysicsWorld::kPositionIterations;
    engine::Runtime::Get().AddSystem(&before_);
    engine::Runtime::Get().AddSystem(&after_);
}

// The runtime was given the addresses of two members, so both must be taken out before the
// recorder goes away.
FillRecorder::~FillRecorder() {
    engine::Runtime::Get().RemoveSystem(&before_);
    engine::Runtime::Get().RemoveSystem(&after_);
}

void FillRecorder::TakeOutline() {
    for (const engine::EdgeCollider2D* edges : engine::FindObjectsOfType<engine::EdgeCollider2D>())
        for (const b2Fixture* fixture : edges->fixtures()) schedule_.outline.push_back(CopyOf(*fixture));
}

void FillRecorder::NoteBeforeStep() {
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Get();
    // The answer is kept for NoteAfterStep, so both notes of one step follow the same decision
    // even if the setting is switched in between.
    stepping_ = physics.autoSimulation();
    if (!stepping_) return;
    // The outline is taken once, before the first counted step, so it holds the edge colliders
    // that exist by then.
    if (schedule_.steps == 0) TakeOutline();
    // What the step itself does first; done twice it changes nothing.
    physics.SyncTransforms();
    const int step = schedule_.steps;

    // Collects what live_ will hold next. Each body found again is erased from live_ below, so
    // whatever is left there after the loop has gone from the world.
    std::unordered_map<const b2Body*, Seen> still;
    std::vector<BodyEvent> joinsAndChanges;
    for (const engine::Rigidbody2D* rigidbody : physics.bodies()) {
        const b2Body* body = rigidbody->box2dBody();
        if (!body || !IsItem(*rigidbody)) continue;
        const uint32_t life = LifeOf(*rigidbody);
        // Box2D can give a new body the address of a destroyed one, and a pooled item can come
        // back in the same body, so the pointer alone proves nothing. On a mismatch the old entry
        // stays in live_: if body 7 returns with another life, it gets a Leave for 7 and a Join
        // under a new number.
        auto known = live_.find(body);
        if (known != live_.end() && (known->second.owner != rigidbody || known->second.life != life))
            known = live_.end();
        BodyEvent event;
        event.step = step;
        event.type = body->GetType();
        event.position = body->GetPosition();
        event.angle = body->GetAngle();
        event.linearVelocity = body->GetLinearVelocity();
        event.angularVelocity = body->GetAngularVelocity();
        body->GetMassData(&event.mass);
        if (known == live_.end()) {
            BodyCopy copy;
            copy.def = DefinitionOf(*body);
            copy.mass = event.mass;
            for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) copy.shapes.push_back(CopyOf(*f));
            // Box2D keeps fixtures newest first; they are made again in the order they were made.
            std::reverse(copy.shapes.begin(), copy.shapes.end());
            event.kind = BodyEvent::Kind::Join;
            // Read before the push_back, so the number is the index the copy is about to take:
            // with 12 copies stored, the new body is 12. Leaving bodies keep their copies, so no
            // number is used twice.
            event.body = static_cast<int>(schedule_.bodies.size());
            schedule_.bodies.push_back(std::move(copy));
            joinsAndChanges.push_back(event);
        } else {
            const Seen& seen = known->second;
            event.body = seen.body;
            // Exact comparison is right here, as both values were read from the same body and stay
            // equal unless something set them. One act can raise two flags: turning a moving body
            // static also zeroes its velocities.
            event.typeSet = seen.type != event.type;
            event.poseSet =
                seen.position.x != event.position.x || seen.position.y != event.position.y || seen.angle != event.angle;
            event.velocitySet = seen.linearVelocity.x != event.linearVelocity.x ||
                                seen.linearVelocity.y != event.linearVelocity.y ||
                                seen.angularVelocity != event.angularVelocity;
            if (event.typeSet || event.poseSet || event.velocitySet) {
                event.kind = BodyEvent::Kind::Change;
                joinsAndChanges.push_back(event);
            }
            live_.erase(known);
        }
        still[body] = {rigidbody,      life,        event.body,           event.type,
                       event.position, event.angle, event.linearVelocity, event.angularVelocity};
    }
    // What left goes first, as the game removed it before anything joined.
    for (const auto& [body, seen] : live_) {
        BodyEvent event;
        event.step = step;
        event.kind = BodyEvent::Kind::Leave;
        event.body = seen.body;
        schedule_.events.push_back(event);
    }
    // Joins and changes were held back until now so that the leaves come first within the step.
    schedule_.events.insert(schedule_.events.end(), joinsAndChanges.begin(), joinsAndChanges.end());
    live_ = std::move(still);
}

void FillRecorder::NoteAfterStep() {
    if (!stepping_) return;
    stepping_ = false;
    // Counted only once the step is done, so an event's step number is that of the step it comes
    // before; those noted before the first step carry 0.
    ++schedule_.steps;
    // Through the registry: a contact callback may have taken a body out of the world.
    for (const engine::Rigidbody2D* rigidbody : engine::PhysicsWorld::Get().bodies()) {
        const b2Body* body = rigidbody->box2dBody();
        auto known = body ? live_.find(body) : live_.end();
        // A body made during the step is unknown here, or is found under another owner. It is
        // skipped, and the next NoteBeforeStep records it as a Join.
        if (known == live_.end() || known->second.owner != rigidbody) continue;
        Seen& seen = known->second;
        seen.type = body->GetType();
        seen.position = body->GetPosition();
        seen.angle = body->GetAngle();
        seen.linearVelocity = body->GetLinearVelocity();
        seen.angularVelocity = body->GetAngularVelocity();
    }
}

}  // namespace fill_bench
