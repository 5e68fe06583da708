#pragma once
#include <array>
#include <string_view>

namespace game::execution_order {

// The game's component execution orders (lower runs first; the default is 0), read by each
// class's kExecutionOrder. The engine wakes a scene's components, and calls every per-frame
// callback, in (execution order, scene order).
//
// The level controller prepares its level inside its own Awake: it reads the level asset
// from the outline, asks the pool for copies, spends lives and boosts through the player
// controller, and raises OnEnterGame, which the camera follower and the listeners must hear.
// So everything it relies on is awake and enabled before it, in this order, and the level
// controller itself comes after every default-order component.
inline constexpr int kLevelSettings = -500;   // the outline and the level asset
inline constexpr int kObjectPooler = -400;    // the pool
inline constexpr int kCamera2DFollow = -300;  // the camera follower, which also sets the play direction
inline constexpr int kInitScript = -200;      // the player controller
inline constexpr int kDefault = 0;            // listeners and widgets
inline constexpr int kLevelManager = 1000;    // the level controller

// What must wake before the level controller in a level scene, as content_check verifies it:
// each type present must come before LevelManager, and the required ones must be present.
struct WakesBeforeLevelManager {
    std::string_view type;
    int order;
    bool required;  // a level scene cannot play without it
};
inline constexpr std::array kWakeBeforeLevelManager = {
    WakesBeforeLevelManager{"LevelSettings", kLevelSettings, true},
    WakesBeforeLevelManager{"ObjectPooler", kObjectPooler, true},
    WakesBeforeLevelManager{"Camera2DFollow", kCamera2DFollow, true},
    WakesBeforeLevelManager{"InitScript", kInitScript, true},
    WakesBeforeLevelManager{"EventsListener", kDefault, false},
};

constexpr bool AllWakeBeforeLevelManager() {
    for (const auto& entry : kWakeBeforeLevelManager)
        if (entry.order >= kLevelManager) return false;
    return true;
}
static_assert(AllWakeBeforeLevelManager(), "every component the level controller relies on wakes before it");

}  // namespace game::execution_order
