#pragma once
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "bench/fill_level/fill_schedule.h"

namespace fill_bench {

// A Box2D world of its own with only what the schedule holds: a static body with the
// outline's shapes, and the item bodies made, moved, pushed and removed before the steps the
// game did so. Nothing else runs around it.
class BareFill {
public:
    enum class Sleep {
        // What plain Box2D does with the pile: every item stays a dynamic body and Box2D's own
        // sleeping puts the resting ones to rest.
        BoxOwn,
        // The game's sleep decisions replayed: items turn static and dynamic when the game
        // switched them, so both worlds simulate the same bodies at every step.
        AsTheGame,
    };

    BareFill(const FillSchedule& schedule, Sleep sleep);

    // The whole fill: every step of the schedule with its events.
    void Run();
    // The item bodies in the world now.
    int bodyCount() const { return world_->GetBodyCount() - 1; }

private:
    void Apply(const BodyEvent& event);

    const FillSchedule& schedule_;
    Sleep sleep_;
    std::unique_ptr<b2World> world_;
    std::vector<b2Body*> bodies_;
};

}  // namespace fill_bench
