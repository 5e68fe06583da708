#include "game/core/pre_play_banner.h"

#include "engine/core/game_object.h"

namespace game {

void PrePlayBanner::OnEnable() {
    // Each showing starts its own timer: deactivating the object drops the previous one.
    StartCoroutine(HideLater());
}

engine::Routine PrePlayBanner::HideLater() {
    co_await engine::WaitForSeconds{showSeconds};
    gameObject()->SetActive(false);
}

}  // namespace game
