#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace game {

// The shared scene every level is built from; its own file is never played as it is.
inline constexpr std::string_view kLevelBaseScene = "level";

// Builds "level" + num into the active scene: the shared level scene filled with the level's
// layout. A level with no layout or no LevelScriptable is an error naming the missing file,
// and nothing is built.
engine::Status LoadLevelScene(int num);

// The scene loader the game runs on: "level" + a number goes through LoadLevelScene, every
// other name is a plain scene file.
engine::Status LoadGameScene(const std::string& name);

// Makes LoadGameScene the engine's scene loader.
void InstallLevelSceneLoader();

// "level1", "level2", ...: every level the content roots hold a layout for, in number order.
std::vector<std::string> ShippedLevelSceneNames();

}  // namespace game
