#pragma once
#include "engine/core/behaviour.h"
#include "engine/serial/reflect.h"

namespace game {

// The caption over the moves left: "MOVES" or "TIME", as the level counts its budget.
class MovesLabel : public engine::Behaviour {
public:
    // lifecycle
    void OnEnable() override;
    // Widgets wake before the level controller, which exists by the time Start runs.
    void Start() override;

private:
    void Show();
};

}  // namespace game

REFLECT(game::MovesLabel)
