#pragma once

namespace game {

struct LevelScriptable;

// The settings asset of the level being played: the registered outline's, else the level
// controller's; null outside a level (a map scene, a tool that loads no level).
const LevelScriptable* CurrentLevelAsset();

}  // namespace game
