#include "game/core/level_end_menu.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/serial/resources.h"
#include "game/core/init_script.h"
#include "game/core/level_manager.h"
#include "game/core/level_scriptable.h"
#include "game/core/stored_settings.h"

namespace game {
namespace {

constexpr const char* kMapScene = "map";

// A level is played only with a life left, as on the map; without one the player goes to the
// map, where the lives are shown.
void PlayOrGoToMap(const std::string& scene, int level) {
    if (InitScript::Instance && InitScript::Instance->GetLife() < 1) {
        engine::Log::Info("no life left to play level {}", level);
        engine::SceneManager::LoadScene(kMapScene);
        return;
    }
    engine::SceneManager::LoadScene(scene);
}

}  // namespace

void LevelEndMenu::OnEnable() { ShowResult(); }

void LevelEndMenu::ShowResult() {
    const LevelManager* level = LevelManager::THIS.get();
    if (score) score->text = std::to_string(level ? LevelManager::Score : 0);
    const int earned = level ? level->stars : 0;
    for (size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->SetActive(static_cast<int>(i) < earned);
}

int LevelEndMenu::CurrentLevel() const {
    if (LevelManager::THIS) return LevelManager::THIS->currentLevel;
    return LevelNumberFromSceneName(engine::SceneManager::GetActiveScene().name()).value_or(0);
}

std::string LevelEndMenu::NextSceneAfter(int level) {
    if (level < 1 || level >= prefs::kMaxLevel) return kMapScene;
    const int next = level + 1;
    // The last level has no next one: that is the normal end, not a fault worth a log line.
    if (engine::Resources::Locate(LevelAssetPath(next, ""), ".json").empty()) return kMapScene;
    // One that exists but cannot be played says why and goes to the map instead.
    if (!LoadLevelAsset(next, "")) return kMapScene;
    return LevelSceneName(next);
}

void LevelEndMenu::Next() {
    const int level = CurrentLevel();
    const std::string scene = NextSceneAfter(level);
    if (scene == kMapScene) {
        engine::SceneManager::LoadScene(kMapScene);
        return;
    }
    PlayOrGoToMap(scene, level + 1);
}

void LevelEndMenu::Retry() {
    const int level = CurrentLevel();
    if (level < 1) {
        engine::SceneManager::LoadScene(kMapScene);
        return;
    }
    PlayOrGoToMap(LevelSceneName(level), level);
}

void LevelEndMenu::Map() { engine::SceneManager::LoadScene(kMapScene); }

}  // namespace game
