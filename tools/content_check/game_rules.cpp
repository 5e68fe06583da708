#include "tools/content_check/game_rules.h"

#include <filesystem>
#include <optional>

#include "engine/serial/resources.h"
#include "game/core/level_check.h"
#include "game/core/level_creation_order.h"
#include "game/core/level_scene_loader.h"
#include "game/core/level_scriptable.h"
#include "game/core/required_scene_components.h"
#include "game/core/star_thresholds.h"
#include "game/playfield/level_framing.h"
#include "game/playfield/level_layout.h"
#include "game/playfield/outline_limits.h"
#include "game/specials/striped_content_check.h"
#include "tools/content_check/bomb_rules.h"
#include "tools/content_check/content_check.h"

namespace tools {
namespace {

// A level file's number when it is one of the data levels ("Levels/level12.json",
// "Levels/layouts/level12.json"), else nothing.
std::optional<int> DataLevelNumber(const std::string& file) {
    return game::LevelNumberOfDataScene(std::filesystem::path(file).stem().string());
}

// Each level is checked once, with every fault listed: through its layout, which brings its
// asset along, or through the asset alone when the level has no layout.
void CheckLevelFile(const std::string& file, std::vector<ContentProblem>& out) {
    auto json = engine::Resources::ReadJsonFile(file);
    if (!json || !json.value().is_object()) return;
    const std::string type = json.value().value("type", std::string());
    const std::optional<int> num = DataLevelNumber(file);
    std::vector<engine::Error> errors;
    if (type == "LevelLayout" && num) {
        errors = game::CheckLevelData(*num);
    } else if (type == "LevelScriptable") {
        if (num && !engine::Resources::Locate(game::LevelLayoutPath(*num), ".json").empty()) return;
        auto level = engine::Resources::ReadAssetFile<game::LevelScriptable>(file);
        if (!level) return;  // the asset check has reported it already
        errors = game::CheckLevelAsset(level.value(), file, game::ItemColourCount());
    }
    for (auto& e : errors) out.push_back({"bad level", std::move(e)});
}

// Striped items: arrows that keep their direction, and the effects their hits leave behind
// going back to the pool by themselves. Placed striped codes and the generators' coded items
// are part of the level data check.
void AddStripedRules(ContentChecker& checker) {
    checker.AddRule([](const std::string& file, const std::string& kind, std::vector<ContentProblem>& out) {
        if (kind == "template")
            for (auto& e : game::CheckStripedArrows(file)) out.push_back({"striped", std::move(e)});
        if (kind == "asset")
            for (auto& e : game::CheckPooledStripedEffects(file)) out.push_back({"striped", std::move(e)});
    });
}

}  // namespace

void AddGameContentRules(ContentChecker& checker) {
    // Levels are the shared level scene filled with each level's data: check every level the
    // way the game builds it, and the shared scene only through them.
    checker.SetSceneLoader(&game::LoadGameScene);
    checker.SkipScene(std::string(game::kLevelBaseScene));
    checker.AddSceneList(&game::ShippedLevelSceneNames);
    checker.AddRule([](const std::string& file, const std::string& kind, std::vector<ContentProblem>& out) {
        if (kind == "asset") CheckLevelFile(file, out);
    });
    // Level outlines must stay within what the mask, the wall scan and the camera can handle.
    checker.AddRule([](const std::string& file, const std::string& kind, std::vector<ContentProblem>& out) {
        if (kind != "scene") return;
        for (auto& e : game::CheckLevelOutlines(file)) out.push_back({"bad outline", std::move(e)});
    });
    // Their walls must stay in view the way the camera frames them.
    checker.AddRule([](const std::string& file, const std::string& kind, std::vector<ContentProblem>& out) {
        if (kind != "scene") return;
        for (auto& e : game::CheckLevelFraming(file)) out.push_back({"framing", std::move(e)});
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
    AddStripedRules(checker);
    AddBombContentRules(checker);
}

}  // namespace tools
