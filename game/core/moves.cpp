/*
 * Writes the level's remaining budget into the object's text each frame.
 */
#include "game/core/moves.h"

#include <string>

#include "engine/core/game_object.h"
#include "game/core/level_manager.h"

namespace game {

void Moves::Awake() {
    text_ = GetComponent<engine::Text>();
    // Kept before any alert recolours the text, so Update can restore it when Limit rises above
    // kAlertAt.
    if (text_) normalColor_ = text_->color;
}

void Moves::Update() {
    LevelManager* level = LevelManager::THIS.get();
    engine::Text* text = text_.get();
    if (!level || !text || gameObject()->name() != "Limit" || level->limitType != LIMIT::MOVES) return;
    text->text = std::to_string(level->Limit);
    alert = level->Limit <= kAlertAt;
    text->color = alert ? alertColor : normalColor_;
}

}  // namespace game
