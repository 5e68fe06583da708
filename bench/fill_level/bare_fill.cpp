/*
 * Replays a recorded schedule of body events in a fresh Box2D world, with no game around it. The
 * constructor builds the world and its ground outline, then Run makes one forward pass over steps
 * and events, handing each due event to Apply. An event's body number indexes both the schedule's
 * copies and the slots in bodies_, where a slot is null before its Join and after its Leave. The
 * schedule is held by reference and must outlive the replay.
 */
#include "bench/fill_level/bare_fill.h"

namespace fill_bench {

BareFill::BareFill(const FillSchedule& schedule, Sleep sleep)
    : schedule_(schedule), sleep_(sleep), world_(std::make_unique<b2World>(schedule.gravity)), bodies_(schedule.bodies.size()) {
    b2BodyDef groundDef;
    b2Body* ground = world_->CreateBody(&groundDef);
    for (const ShapeCopy& shape : schedule_.outline) AddShape(*ground, shape);
}

void BareFill::Apply(const BodyEvent& event) {
    b2Body*& body = bodies_[static_cast<size_t>(event.body)];
    switch (event.kind) {
        case BodyEvent::Kind::Join: {
            const BodyCopy& copy = schedule_.bodies[static_cast<size_t>(event.body)];
            b2BodyDef def = copy.def;
            if (sleep_ == Sleep::BoxOwn) {
                def.type = b2_dynamicBody;  // an item the game made asleep is still an item
                def.allowSleep = true;
            }
            body = world_->CreateBody(&def);
            for (const ShapeCopy& shape : copy.shapes) AddShape(*body, shape);
            // Joined asleep, it carries no recorded mass: its shapes' density gives it one.
            if (copy.def.type == b2_dynamicBody) body->SetMassData(&copy.mass);
            break;
        }
        case BodyEvent::Kind::Leave:
            world_->DestroyBody(body);
            body = nullptr;
            break;
        case BodyEvent::Kind::Change:
            if (event.typeSet && sleep_ == Sleep::AsTheGame) {
                // SetType makes Box2D work the mass out again from the shapes, so the recorded
                // mass has to be set after it.
                body->SetType(event.type);
                if (event.type == b2_dynamicBody) body->SetMassData(&event.mass);
            }
            if (event.poseSet) body->SetTransform(event.position, event.angle);
            if (event.velocitySet) {
                body->SetLinearVelocity(event.linearVelocity);
                body->SetAngularVelocity(event.angularVelocity);
            }
            break;
    }
}

void BareFill::Run() {
    const std::vector<BodyEvent>& events = schedule_.events;
    size_t next = 0;
    for (int step = 0; step < schedule_.steps; ++step) {
        // Events must be sorted by step, because next never moves back. With events at steps 0, 0
        // and 2, step 0 applies two, step 1 none and step 2 the last.
        for (; next < events.size() && events[next].step == step; ++next) Apply(events[next]);
        world_->Step(schedule_.stepSeconds, schedule_.velocityIterations, schedule_.positionIterations);
    }
}

}  // namespace fill_bench
