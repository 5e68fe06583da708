/*
 * Replays a recorded schedule of body events into a separate Box2D world. Step applies the events
 * due at the current step, then advances the world with the schedule's own time step and iteration
 * counts. bodies_ maps a body's index in the schedule to its live b2Body; Join fills the slot and
 * Leave nulls it, so the other events of that index must fall between the two. The schedule is
 * held by reference and must outlive this object.
 */
#include "bench/support/bare_world.h"

namespace bench_support {

BareWorld::BareWorld(const WorldSchedule& schedule, Sleep sleep)
    : schedule_(schedule),
      sleep_(sleep),
      world_(std::make_unique<b2World>(schedule.gravity)),
      bodies_(schedule.bodies.size(), nullptr) {}

void BareWorld::Apply(const BodyEvent& event) {
    b2Body*& body = bodies_[static_cast<size_t>(event.body)];
    const BodyCopy& copy = schedule_.bodies[static_cast<size_t>(event.body)];
    switch (event.kind) {
        case BodyEvent::Kind::Join: {
            b2BodyDef def = copy.def;
            if (copy.item && sleep_ == Sleep::BoxOwn) {
                def.type = b2_dynamicBody;  // an item the game made asleep is still an item
                def.allowSleep = true;
            }
            body = world_->CreateBody(&def);
            // Shapes come before the mass, because Box2D recomputes a body's mass when a fixture
            // with density is added.
            for (const ShapeCopy& shape : copy.shapes) AddShape(*body, shape);
            // Joined asleep, it carries no recorded mass: its shapes' density gives it one.
            if (copy.def.type == b2_dynamicBody) body->SetMassData(&copy.mass);
            break;
        }
        case BodyEvent::Kind::Leave:
            world_->DestroyBody(body);
            body = nullptr;
            break;
        case BodyEvent::Kind::Reshape:
            while (b2Fixture* fixture = body->GetFixtureList()) body->DestroyFixture(fixture);
            for (const ShapeCopy& shape : schedule_.shapeSets[static_cast<size_t>(event.shapes)]) AddShape(*body, shape);
            // If the event says static while BoxOwn keeps the item dynamic, the event's mass is
            // not used and the mass from the new shapes stays.
            if (body->GetType() == b2_dynamicBody && event.type == b2_dynamicBody) body->SetMassData(&event.mass);
            break;
        case BodyEvent::Kind::Change:
            Change(*body, copy, event);
            break;
    }
}

void BareWorld::Change(b2Body& body, const BodyCopy& copy, const BodyEvent& event) {
    // With Box2D's own sleeping an item keeps the type it joined with.
    const bool followType = !copy.item || sleep_ == Sleep::AsTheGame;
    // The type comes before the mass: SetType recomputes the mass from the fixtures, and
    // SetMassData does nothing on a body that is not dynamic.
    if (event.typeSet && followType) body.SetType(event.type);
    if (event.massSet && body.GetType() == b2_dynamicBody && event.type == b2_dynamicBody) body.SetMassData(&event.mass);
    if (event.settingsSet) {
        body.SetLinearDamping(event.settings.linearDamping);
        body.SetAngularDamping(event.settings.angularDamping);
        body.SetGravityScale(event.settings.gravityScale);
        body.SetFixedRotation(event.settings.fixedRotation);
        body.SetBullet(event.settings.bullet);
        body.SetEnabled(event.settings.enabled);
    }
    if (event.poseSet) body.SetTransform(event.position, event.angle);
    if (event.velocitySet) {
        body.SetLinearVelocity(event.linearVelocity);
        body.SetAngularVelocity(event.angularVelocity);
    }
    // Last, because setting a non-zero velocity wakes a body, and putting it to sleep clears its
    // velocities.
    if (event.awakeSet && followType) body.SetAwake(event.awake);
}

bool BareWorld::Step() {
    if (step_ >= schedule_.steps) return false;
    const std::vector<BodyEvent>& events = schedule_.events;
    // next_ only moves forward, so the events must be sorted by step. With events at steps 0, 0
    // and 2, the first call applies two, the second none and the third one.
    for (; next_ < events.size() && events[next_].step == step_; ++next_) Apply(events[next_]);
    world_->Step(schedule_.stepSeconds, schedule_.velocityIterations, schedule_.positionIterations);
    ++step_;
    return true;
}

void BareWorld::RunTo(int end) {
    // Step returning false ends the loop too: with 300 steps in the schedule, RunTo(500) stops
    // after 300.
    while (step_ < end && Step()) {
    }
}

}  // namespace bench_support
