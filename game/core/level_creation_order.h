#pragma once
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace game {

// The level controller prepares its level inside its own creation (Awake enters Map, which
// goes straight on to PrepareGame and raises OnEnterGame). Everything that preparation reads,
// and every listener of OnEnterGame, must therefore be awake and enabled before it: the
// outline, the pool, the player controller, the camera follower and the event listeners.
// The engine wakes a scene's components by execution order, so those component types must
// run before LevelManager; game/core/execution_order.h lists them with their orders.
//
// Checks the loaded world: when it holds a LevelManager in a level scene, each of those
// components present must come before it in execution order, and the outline, the pool, the
// player controller and the camera follower must be present at all. Errors name `file` and
// the object path.
std::vector<engine::Error> CheckLevelCreationOrder(std::string_view file);

}  // namespace game
