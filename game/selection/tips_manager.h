#pragma once
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/serial/reflect.h"
#include "game/playfield/camera_2d_follow.h"

namespace game {

class IColorableComponent;

// The level's hints, on the level controller's object. After each move, once the field has
// settled, it looks among the visible items for a chain a finger could drag: with none there,
// it asks the level controller to regenerate the field, so a level never waits for a move
// nobody can make; otherwise it pulses that chain's outlines after a while of no selection.
class TipsManager : public engine::Behaviour {
public:
    static constexpr float kFirstWaitSeconds = 2.0f;  // after a move, before the snapshot
    static constexpr float kCycleWaitSeconds = 2.0f;  // before each look at the field
    static constexpr float kPulseWaitSeconds = 5.0f;  // from finding a chain to pulsing it
    static constexpr float kSettledSpeed = 0.1f;      // units per second

    // The main camera's follower; found at the first frame when the scene leaves it unset.
    engine::Ref<Camera2DFollow> camera2DFollow;

    // lifecycle
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Stops any hint search and starts a new one; runs on every resolved move.
    void CheckItems();
    // Stops any hint search; runs on every selection start.
    void StopTips();

private:
    engine::Routine Hints();
    bool FieldSettled() const;
    std::vector<IColorableComponent*> FindHint();

    std::vector<engine::Ref<IColorableComponent>> snapshot_;
    std::vector<IColorableComponent*> found_;  // the items the snapshot is taken from
    engine::Coroutine hints_;
};

}  // namespace game

REFLECT(game::TipsManager, camera2DFollow)
