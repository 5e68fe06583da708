#include "game/core/hide_after_seconds.h"

#include "engine/core/game_object.h"

namespace game {

// Each showing starts its own timer: switching the object off drops the one before.
void HideAfterSeconds::OnEnable() { StartCoroutine(HideLater()); }

engine::Routine HideAfterSeconds::HideLater() {
    co_await engine::WaitForSeconds{seconds};
    gameObject()->SetActive(false);
}

}  // namespace game
