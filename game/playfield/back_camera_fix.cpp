/*
 * Fills in the canvas's camera once, on Awake, and leaves one that is already set untouched.
 */
#include "game/playfield/back_camera_fix.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace game {

void BackCameraFix::Awake() {
    auto* canvas = GetComponent<engine::Canvas>();
    if (!canvas || canvas->worldCamera) return;
    canvas->worldCamera = engine::Camera::main();
}

}  // namespace game
