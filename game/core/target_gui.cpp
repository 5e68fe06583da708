/*
 * Switches one target's display between its pending, finished and menu looks by showing and hiding
 * its parts; enabling it brings back the pending look, and unset parts are skipped.
 */
#include "game/core/target_gui.h"

namespace game {
namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool visible) {
    if (object) object->SetActive(visible);
}

}  // namespace

void TargetGUI::OnEnable() { Reset(); }

void TargetGUI::Reset() {
    Show(text, true);
    Show(check, false);
}

void TargetGUI::Done() {
    Show(text, false);
    Show(check, true);
}

// Leaves the check mark as it was.
void TargetGUI::SetBack(bool show) {
    Show(bigBack, show);
    Show(textForMenu, show);
    Show(small, false);
    Show(text, !show);
}

void TargetGUI::SetSprite(std::shared_ptr<engine::Sprite> sprite) {
    if (sprite && image) image->sprite = std::move(sprite);
}

}  // namespace game
