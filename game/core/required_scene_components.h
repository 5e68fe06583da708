#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace game {

// What the map and the level scenes must carry besides their level flow: the sound player on
// the main camera (every effect of the game goes through SoundBase::Instance and is skipped
// without one) and, in a level scene, the level-event listener that reports the start, win
// and loss of the level (EventsListener). A scene without them still plays, silently and
// unreported, so the content checker is where their absence shows.
//
// Checks the loaded world: in "map" and in level scenes, an active, enabled SoundBase on the
// object tagged "MainCamera" or below it; in level scenes also an active, enabled
// EventsListener. Each missing part is one error for `file` saying what is missing, placed
// at the main camera's path for the sound player.
// The sound player's lists must also reach the clips the level flow plays by position:
// kLeastCompleteClips of "complete" and kLeastGameOverClips of "gameOver".
std::vector<engine::Error> CheckRequiredSceneComponents(std::string_view file);

inline constexpr size_t kLeastCompleteClips = 2;
inline constexpr size_t kLeastGameOverClips = 1;

}  // namespace game
