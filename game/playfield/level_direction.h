#pragma once
#include "engine/core/behaviour.h"
#include "engine/serial/reflect.h"
#include "game/core/execution_order.h"

namespace game {

// The direction a level is played in when it is not the usual downwards: a level whose play
// climbs from the bottom carries one with -1. The camera follower puts the class-wide
// Camera2DFollow::direction back to +1 for every level; this sets the level's own value when
// it wakes and again each time the level starts (OnEnterGame), after the follower has done its
// start, so a restart in place keeps the level's direction too.
class LevelDirection : public engine::Behaviour {
public:
    // After the camera follower, so it sets the direction after the follower's reset and hears
    // OnEnterGame after it; before the level controller, which raises OnEnterGame.
    static constexpr int kExecutionOrder = execution_order::kDefault;
    static_assert(kExecutionOrder > execution_order::kCamera2DFollow &&
                  kExecutionOrder < execution_order::kLevelManager);

    // authored: +1 played downwards, -1 upwards (any negative value counts as -1)
    float direction = -1.0f;

    // lifecycle
    void OnEnable() override;
    void OnDisable() override;

    // Sets Camera2DFollow::direction to this level's.
    void Apply();
};

}  // namespace game

REFLECT(game::LevelDirection, direction)
