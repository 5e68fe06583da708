#include "tools/content_check/game_rules.h"

#include "engine/serial/resources.h"
#include "game/core/level_creation_order.h"
#include "game/core/level_scene_loader.h"
#include "game/core/level_scriptable.h"
#include "game/core/required_scene_components.h"
#include "game/core/star_thresholds.h"
#include "game/playfield/outline_limits.h"
#include "tools/content_check/content_check.h"

namespace tools {
namespace {

void CheckLevelAsset(const std::string& file, std::vector<ContentProblem>& out) {
    auto json = engine::Resources::ReadJsonFile(file);
    if (!json || !json.value().is_object() || json.value().value("type", std::string()) != "LevelScriptable") return;
    auto level = engine::Resources::ReadAssetFile<game::LevelScriptable>(file);
    if (!level) return;  // the asset check has reported it already
    for (auto& e : game::CheckStarThresholds(level.value(), file)) out.push_back({"bad stars", std::move(e)});
}

}  // namespace

void AddGameContentRules(ContentChecker& checker) {
    // Levels are the shared level scene filled with each level's data: check every level the
    // way the game builds it, and the shared scene only through them.
    checker.SetSceneLoader(&game::LoadGameScene);
    checker.SkipScene(std::string(game::kLevelBaseScene));
    checker.AddSceneList(&game::ShippedLevelSceneNames);
    checker.AddRule([](const std::string& file, const std::string& kind, std::vector<ContentProblem>& out) {
        if (kind == "asset") CheckLevelAsset(file, out);
    });
    // Level outlines must stay within what the mask, the wall scan and the camera can handle.
    checker.AddRule([](const std::string& file, const std::string& kind, std::vector<ContentProblem>& out) {
        if (kind != "scene") return;
        for (auto& e : game::CheckLevelOutlines(file)) out.push_back({"bad outline", std::move(e)});
    });
    checker.AddRule([](const std::string& file, const std::string& kind, std::vector<ContentProblem>& out) {
        if (kind != "scene") return;
        for (auto& e : game::CheckLevelCreationOrder(file)) out.push_back({"creation order", std::move(e)});
    });
    // The sound player on the main camera and the level-event listener: without them a scene
    // plays on silently and reports nothing.
    checker.AddRule([](const std::string& file, const std::string& kind, std::vector<ContentProblem>& out) {
        if (kind != "scene") return;
        for (auto& e : game::CheckRequiredSceneComponents(file)) out.push_back({"missing component", std::move(e)});
    });
}

}  // namespace tools
