#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/reflect.h"

namespace game {

// One level's goal and budget: diamonds to collect, moves, colours in play, star thresholds
// and the tutorial flag. One asset per level ("Levels/level12"), read-only at run time.
struct LevelScriptable {
    int Collect = 3;  // diamonds to collect to win
    int Moves = 15;
    int ColorLimit = 3;  // colours 0 .. ColorLimit - 1 are drawn
    // Score for the first, second and third star, read by position; see ReadStarThresholds
    // for what a list with fewer entries means.
    std::vector<int> Stars{100, 500, 1000};
    int Tutorial = 0;  // > 0: the level shows its in-game tutorial before play
};

// "Levels/level12" for level 12. Level 0 names the level of the active scene instead
// ("Levels/" + scene name), since level scenes are called "level" + number.
std::string LevelAssetPath(int num, std::string_view activeSceneName);

// The level's asset, or null with one log line when the content has none, the file holds
// something else or its values are out of range (CheckLevelAsset).
std::shared_ptr<LevelScriptable> LoadLevelAsset(int num, std::string_view activeSceneName);

// "level12": the scene that plays level 12.
std::string LevelSceneName(int num);

// The first run of decimal digits in a scene name ("level12" -> 12). Nothing when the name
// has no digits or the number does not fit an int, so a strange name cannot become a level.
std::optional<int> LevelNumberFromSceneName(std::string_view sceneName);

}  // namespace game

REFLECT(game::LevelScriptable, Collect, Moves, ColorLimit, Stars, Tutorial)
