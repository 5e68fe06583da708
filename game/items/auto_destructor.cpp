/*
 * Hides the object a set time after each enable; a numbered countdown that a newer enable has
 * overtaken does nothing.
 */
#include "game/items/auto_destructor.h"

#include "engine/core/game_object.h"

namespace game {

void AutoDestructor::OnEnable() {
    ++enables_;
    if (SecondsToDestroy > 0.0f) StartCoroutine(HideLater(SecondsToDestroy, enables_));
}

engine::Routine AutoDestructor::HideLater(float seconds, uint32_t enable) {
    co_await engine::WaitForSeconds{seconds};
    if (enable == enables_) gameObject()->SetActive(false);
}

}  // namespace game
