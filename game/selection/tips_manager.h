#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/serial/reflect.h"
#include "game/playfield/camera_2d_follow.h"

namespace game {

// The level's holder for hints, on the level controller's object. It keeps the camera
// follower of the main camera, whose visible items are the ones a hint may point at; it
// searches for no chain and pulses no outline.
class TipsManager : public engine::Behaviour {
public:
    // The main camera's follower; found at the first frame when the scene leaves it unset.
    engine::Ref<Camera2DFollow> camera2DFollow;

    // lifecycle
    void Start() override;
};

}  // namespace game

REFLECT(game::TipsManager, camera2DFollow)
