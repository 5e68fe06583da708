#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/routine.h"
#include "engine/serial/reflect.h"

namespace game {

// Switches its object off `seconds` after each time it is switched on: the praise words show
// for a moment and go by themselves.
class HideAfterSeconds : public engine::Behaviour {
public:
    // authored
    float seconds = 1.2f;

    // lifecycle
    void OnEnable() override;

private:
    engine::Routine HideLater();
};

}  // namespace game

REFLECT(game::HideAfterSeconds, seconds)
