/*
 * Writes the class-wide direction on enabling and at every OnEnterGame until disabled. Disabling
 * only unsubscribes; the last value stays.
 */
#include "game/playfield/level_direction.h"

#include "game/core/level_manager.h"
#include "game/playfield/camera_2d_follow.h"

namespace game {

void LevelDirection::OnEnable() {
    Apply();
    LevelManager::OnEnterGame.Add(this, &LevelDirection::Apply);
}

void LevelDirection::OnDisable() { LevelManager::OnEnterGame.Remove(this, &LevelDirection::Apply); }

// Zero counts as downwards, +1.
void LevelDirection::Apply() { Camera2DFollow::direction = direction < 0.0f ? -1.0f : 1.0f; }

}  // namespace game
