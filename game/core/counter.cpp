#include "game/core/counter.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "game/core/init_script.h"
#include "game/core/level_manager.h"

namespace game {

void Counter_::Awake() { text_ = GetComponent<engine::Text>(); }

void Counter_::OnEnable() {
    LevelManager::OnEnterGame.Add(this, &Counter_::TakeTotalCount);
    // Deactivation stops the routine, so every enabling starts it again.
    StartCoroutine(RefreshEveryHalfSecond());
}

void Counter_::OnDisable() { LevelManager::OnEnterGame.Remove(this, &Counter_::TakeTotalCount); }

// Widgets wake before the level controller, so the first refresh of a freshly loaded scene
// finds none; the controller exists by the time Start runs.
void Counter_::Start() {
    if (!text_) text_ = GetComponent<engine::Text>();
    if (engine::Transform* parent = transform()->parent()) parentGUI = parent->gameObject()->GetComponent<TargetGUI>();
    UpdateText();
}

void Counter_::TakeTotalCount() {
    if (LevelManager::THIS) totalCount = LevelManager::THIS->TotalCollect();
}

engine::Routine Counter_::RefreshEveryHalfSecond() {
    while (true) {
        UpdateText();
        co_await engine::WaitForSeconds{0.5f};
    }
}

void Counter_::UpdateText() {
    LevelManager* level = LevelManager::THIS.get();
    engine::Text* text = text_.get();
    if (!level || !text) return;
    TakeTotalCount();
    const std::string& name = gameObject()->name();
    if (name == "Score") {
        text->text = std::to_string(LevelManager::Score);
    } else if (name == "LabelKeepPlay") {
        text->text = level->limitType == LIMIT::MOVES ? "GET + " + std::to_string(level->ExtraFailedMoves) + " moves"
                                                      : "GET + " + std::to_string(level->ExtraFailedSecs) + " secs";
    } else if (name == "TargetDiamonds") {
        // More diamonds than the goal (a diamond landing after the last one) still reads 0.
        const int missing = std::max(0, totalCount - level->TargetDiamonds);
        text->text = std::to_string(missing);
        if (missing == 0 && level->gameStatus() == GameState::Playing && parentGUI) parentGUI->Done();
    } else if (name == "Lifes") {
        if (InitScript::Instance) text->text = std::to_string(InitScript::Instance->GetLife());
    } else if (name == "Gems") {
        text->text = std::to_string(InitScript::Coins);
    } else if (name == "Level") {
        text->text = "LEVEL " + std::to_string(level->currentLevel);
    } else if (name == "TargetDescription1") {
        text->text = std::to_string(totalCount);
    }
}

}  // namespace game
