#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace game {

// The shared scene every level is built from; its own file is never played as it is.
inline constexpr std::string_view kLevelBaseScene = "level";

// Builds "level" + num into the active scene: the shared level scene filled with the level's
// layout. A level with no layout or no LevelScriptable is an error naming the missing file, and
// a level whose data breaks a rule of CheckLevel is the first such fault; either way nothing
// is built.
engine::Status LoadLevelScene(int num);

// Every fault LoadLevelScene would refuse level `num` for, not only the first: a missing or
// unreadable file, or each broken rule of CheckLevel. Empty when the level can be built.
std::vector<engine::Error> CheckLevelData(int num);

// The number of a scene built from level data: a name of exactly "level" + digits, above 0
// ("level12" -> 12; "level", "level12b" and "level0" are no such scene).
std::optional<int> LevelNumberOfDataScene(std::string_view name);

// The scene loader the game runs on: "level" + a number goes through LoadLevelScene, every
// other name is a plain scene file.
engine::Status LoadGameScene(const std::string& name);

// Makes LoadGameScene the engine's scene loader.
void InstallLevelSceneLoader();

// "level1", "level2", ...: every level the content roots hold a layout for, in number order.
std::vector<std::string> ShippedLevelSceneNames();

}  // namespace game
