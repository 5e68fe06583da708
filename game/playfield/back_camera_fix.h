#pragma once
#include "engine/core/behaviour.h"
#include "engine/serial/reflect.h"

namespace game {

// Gives the canvas on its object the main camera when the scene left its camera unset, so a
// canvas fitted to a camera is drawn by the scene's own camera whichever scene it ends up in.
class BackCameraFix : public engine::Behaviour {
public:
    // lifecycle
    void Awake() override;
};

}  // namespace game

REFLECT(game::BackCameraFix)
