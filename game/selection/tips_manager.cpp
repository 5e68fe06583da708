#include "game/selection/tips_manager.h"

#include "engine/render/camera.h"
#include "game/playfield/camera_2d_follow.h"

namespace game {

void TipsManager::Start() {
    if (camera2DFollow) return;
    if (engine::Camera* camera = engine::Camera::main()) camera2DFollow = camera->GetComponent<Camera2DFollow>();
}

}  // namespace game
