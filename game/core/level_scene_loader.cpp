/*
 * Turns a level number into a built scene and hands every other scene name to the engine's own
 * loading. Building and the check-only path share LoadLevelData and CheckLevel, so both judge a
 * level by the same files and rules. The layout is applied to a freshly loaded scene description,
 * and each step returns its error before Build is reached.
 */
#include "game/core/level_scene_loader.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "engine/core/scene.h"
#include "engine/serial/object_template.h"
#include "engine/serial/resources.h"
#include "engine/serial/scene_description.h"
#include "game/core/level_check.h"
#include "game/core/level_scriptable.h"
#include "game/items/item_physics_manger.h"
#include "game/playfield/level_layout.h"

namespace game {
namespace {

// A level's two files, loaded.
struct LevelData {
    std::shared_ptr<LevelLayout> layout;
    // Where the layout was found; it travels with the data so that CheckLevel can be given both.
    std::string layoutFile;
    std::shared_ptr<LevelScriptable> asset;
    std::string assetFile;
};

// Both files are located before either is loaded, so a missing one gets its own message instead of
// a load error. With both missing, only the layout is reported.
engine::Result<LevelData> LoadLevelData(int num) {
    LevelData data;
    const std::string layoutPath = LevelLayoutPath(num);
    data.layoutFile = engine::Resources::Locate(layoutPath, ".json");
    if (data.layoutFile.empty())
        return engine::Error{layoutPath + ".json", "", "no layout for level " + std::to_string(num) + " in the content (no such file)"};
    const std::string assetPath = LevelAssetPath(num, "");
    data.assetFile = engine::Resources::Locate(assetPath, ".json");
    if (data.assetFile.empty())
        return engine::Error{assetPath + ".json", "", "no level asset for level " + std::to_string(num) + " in the content (no such file)"};
    auto layout = engine::Resources::TryLoad<LevelLayout>(layoutPath);
    if (!layout) return layout.error();
    data.layout = std::move(layout).value();
    auto asset = engine::Resources::TryLoad<LevelScriptable>(assetPath);
    if (!asset) return asset.error();
    data.asset = std::move(asset).value();
    return data;
}

}  // namespace

std::optional<int> LevelNumberOfDataScene(std::string_view name) {
    if (!name.starts_with(kLevelBaseScene)) return std::nullopt;
    std::string_view digits = name.substr(kLevelBaseScene.size());
    // std::from_chars would accept a minus sign, so "level-3" has to be turned away here, as is
    // the bare "level".
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int num = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), num);
    // A number too large for int comes back as an error code and yields nothing. Leading zeros
    // pass: "level007" gives 7.
    if (ec != std::errc() || end != digits.data() + digits.size() || num <= 0) return std::nullopt;
    return num;
}

std::vector<engine::Error> CheckLevelData(int num) {
    auto data = LoadLevelData(num);
    // The rules need both files, so a load failure is the only entry in the list.
    if (!data) return {data.error()};
    return CheckLevel(*data.value().asset, data.value().assetFile, *data.value().layout, data.value().layoutFile);
}

engine::Status LoadLevelScene(int num) {
    auto data = LoadLevelData(num);
    if (!data) return data.error();
    const LevelData& level = data.value();
    // Nothing of a level the game cannot play is built: the first fault is the error.
    if (auto problems = CheckLevel(*level.asset, level.assetFile, *level.layout, level.layoutFile); !problems.empty())
        return problems.front();
    auto scene = engine::SceneDescription::Load(kLevelBaseScene);
    if (!scene) return scene.error();
    if (engine::Status s = ApplyLevelLayout(*level.layout, level.layoutFile, scene.value()); !s) return s;
    // The wakes counted so far were of the bodies of the scene before, now gone (and not all
    // of them slept on the way out): this level's items count their own from none.
    ItemPhysicsManger::activeBodies = 0;
    return scene.value().Build();
}

engine::Status LoadGameScene(const std::string& name) {
    // The bare "level" has no number, so it takes the plain scene path below.
    if (std::optional<int> num = LevelNumberOfDataScene(name)) return LoadLevelScene(*num);
    return engine::LoadNamedScene(name);
}

void InstallLevelSceneLoader() { engine::SceneManager::SetLoader(&LoadGameScene); }

std::vector<std::string> ShippedLevelSceneNames() {
    namespace fs = std::filesystem;
    std::vector<int> numbers;
    for (const std::string& root : engine::Resources::roots()) {
        // With an error code the iterator becomes the end iterator when the folder cannot be
        // opened, so a root without layouts is skipped instead of throwing.
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(fs::path(root) / "Levels" / "layouts", ec)) {
            if (entry.path().extension() != ".json") continue;
            std::optional<int> num = LevelNumberOfDataScene(entry.path().stem().string());
            // Several roots may hold the same level; it is listed once.
            if (num && std::find(numbers.begin(), numbers.end(), *num) == numbers.end()) numbers.push_back(*num);
        }
    }
    // Sorted as numbers, since sorting the names would put "level10" before "level2".
    std::sort(numbers.begin(), numbers.end());
    std::vector<std::string> names;
    for (int num : numbers) names.push_back(LevelSceneName(num));
    return names;
}

}  // namespace game
