#include "game/core/pre_play_banner.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/core/level_manager.h"

namespace game {

void PrePlayBanner::OnEnable() {
    if (auto* label = GetComponentInChildren<engine::Text>(true); label && LevelManager::THIS)
        label->text = "Level " + std::to_string(LevelManager::THIS->currentLevel);
    // Each showing starts its own timer: deactivating the object drops the previous one.
    StartCoroutine(HideLater());
}

engine::Routine PrePlayBanner::HideLater() {
    co_await engine::WaitForSeconds{showSeconds};
    gameObject()->SetActive(false);
}

}  // namespace game
