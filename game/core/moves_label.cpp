/*
 * Sets the caption on enable and again on Start, because a call made without a level controller
 * leaves the text unchanged.
 */
#include "game/core/moves_label.h"

#include "engine/ui/text.h"
#include "game/core/level_manager.h"

namespace game {

void MovesLabel::OnEnable() { Show(); }

void MovesLabel::Start() { Show(); }

void MovesLabel::Show() {
    auto* text = GetComponent<engine::Text>();
    if (!text || !LevelManager::THIS) return;
    text->text = LevelManager::THIS->limitType == LIMIT::MOVES ? "MOVES" : "TIME";
}

}  // namespace game
