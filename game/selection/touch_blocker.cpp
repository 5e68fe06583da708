/*
 * A single stored timer stands behind the lock: every new call stops the pending one before
 * setting the flag.
 */
#include "game/selection/touch_blocker.h"

namespace game {

void TouchBlocker::SetBlocked(bool block) {
    if (clear_) StopCoroutine(clear_);
    clear_ = {};
    dragBlocker = block;
    if (block) clear_ = StartCoroutine(ClearLater());
}

engine::Routine TouchBlocker::ClearLater() {
    co_await engine::WaitForSeconds{kSelfClearSeconds};
    // Emptied before the event, so a listener that blocks again keeps its new timer.
    clear_ = {};
    dragBlocker = false;
    OnUnblocked.Invoke();
}

}  // namespace game
