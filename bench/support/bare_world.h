#pragma once
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "bench/support/world_schedule.h"

namespace bench_support {

// A Box2D world of its own with only what the schedule holds: the bodies made, changed and
// removed before the steps the game did so, stepped as often and as finely as the game's
// world. Nothing else runs around it.
class BareWorld {
public:
    enum class Sleep {
        // What plain Box2D does with the pile: every item stays a dynamic body and Box2D's own
        // sleeping puts the resting ones to rest.
        BoxOwn,
        // The game's sleep decisions replayed: items turn static and dynamic when the game
        // switched them, so both worlds simulate the same bodies at every step.
        AsTheGame,
    };

    BareWorld(const WorldSchedule& schedule, Sleep sleep);

    // The next step with the events before it; false (nothing done) after the last one.
    bool Step();
    // Steps up to step `end` of the schedule (its steps before `end`), or its end.
    void RunTo(int end);
    void Run() { RunTo(schedule_.steps); }
    int stepsTaken() const { return step_; }
    // The bodies in the world now.
    int bodyCount() const { return world_->GetBodyCount(); }

private:
    void Apply(const BodyEvent& event);
    void Change(b2Body& body, const BodyCopy& copy, const BodyEvent& event);

    const WorldSchedule& schedule_;
    Sleep sleep_;
    std::unique_ptr<b2World> world_;
    std::vector<b2Body*> bodies_;
    size_t next_ = 0;  // the next event
    int step_ = 0;     // steps taken
};

}  // namespace bench_support
