#pragma once
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "bench/fill_level/fill_schedule.h"

namespace fill_bench {

// A Box2D world of its own with only what the schedule holds: a static body with the
// outline's shapes, and the item bodies made, changed and removed before the steps the game
// did so. Nothing else runs around it.
class BareFill {
public:
    explicit BareFill(const FillSchedule& schedule);

    // The whole fill: every step of the schedule with its events.
    void Run();
    // The item bodies in the world now.
    int bodyCount() const { return world_->GetBodyCount() - 1; }

private:
    void Apply(const BodyEvent& event);

    const FillSchedule& schedule_;
    std::unique_ptr<b2World> world_;
    std::vector<b2Body*> bodies_;
};

}  // namespace fill_bench
