#pragma once
#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"
#include "engine/serial/reflect.h"

namespace game {

// On a pooled effect: each time the effect is shown it hides itself again SecondsToDestroy
// later, which hands it back to the pool. 0 or less keeps it shown.
class AutoDestructor : public engine::Behaviour {
public:
    // authored
    float SecondsToDestroy = 0.0f;

    // lifecycle
    void OnEnable() override;

private:
    // Only the countdown of the latest enable hides the object: re-enabling the component
    // alone keeps an earlier countdown running.
    engine::Routine HideLater(float seconds, uint32_t enable);

    uint32_t enables_ = 0;
};

}  // namespace game

REFLECT(game::AutoDestructor, SecondsToDestroy)
