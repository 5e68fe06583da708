/*
 * Converts between level numbers, scene names and asset paths, and hands out a level's asset only
 * after its values pass CheckLevelAsset.
 */
#include "game/core/level_scriptable.h"

#include <cstdint>
#include <limits>

#include "engine/core/log.h"
#include "engine/serial/resources.h"
#include "game/core/level_check.h"

namespace game {

std::string LevelAssetPath(int num, std::string_view activeSceneName) {
    if (num != 0) return "Levels/level" + std::to_string(num);
    return "Levels/" + std::string(activeSceneName);
}

// Callers must handle null, which covers both a failed load and values out of range; of several
// faults only the first is logged.
std::shared_ptr<LevelScriptable> LoadLevelAsset(int num, std::string_view activeSceneName) {
    const std::string path = LevelAssetPath(num, activeSceneName);
    std::shared_ptr<LevelScriptable> asset = engine::Resources::Load<LevelScriptable>(path);
    if (!asset) return nullptr;
    // The colour generator draws ColorLimit colours and the controller counts moves down from
    // Moves: an asset with values out of range is no level to play.
    if (auto problems = CheckLevelAsset(*asset, engine::Resources::Locate(path, ".json"), ItemColourCount());
        !problems.empty()) {
        engine::Log::Error("{}", problems.front().ToString());
        return nullptr;
    }
    return asset;
}

std::string LevelSceneName(int num) { return "level" + std::to_string(num); }

// Takes digits from anywhere in the name and ignores what follows them: "map3b7" gives 3.
std::optional<int> LevelNumberFromSceneName(std::string_view sceneName) {
    size_t i = 0;
    while (i < sceneName.size() && (sceneName[i] < '0' || sceneName[i] > '9')) ++i;
    if (i == sceneName.size()) return std::nullopt;
    int64_t value = 0;
    for (; i < sceneName.size() && sceneName[i] >= '0' && sceneName[i] <= '9'; ++i) {
        value = value * 10 + (sceneName[i] - '0');
        // Tested after each digit, so the 64-bit value cannot overflow: 214748364 followed by 8
        // becomes 2147483648, one above the int maximum, and yields nothing.
        if (value > std::numeric_limits<int>::max()) return std::nullopt;
    }
    return static_cast<int>(value);
}

}  // namespace game
