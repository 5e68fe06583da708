#pragma once
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace game {

// What a striped item's content must hold for it to work. Each problem is one error naming
// `file`.

// Every Striped component of the objects in the scene (a template just built from `file`)
// shows its direction with at least two arrows, the row's and the column's, and each arrow
// keeps its direction with a StripedArrow.
std::vector<engine::Error> CheckStripedArrows(std::string_view file);

// In a pool settings asset: the effects a striped hit takes from the pool and leaves behind
// (the beams, "striped_effect", and the wave, "explosion_wave") go back by themselves, with an
// AutoDestructor; the wave's waits at least the two swings the wave plays. Other assets pass.
std::vector<engine::Error> CheckPooledStripedEffects(std::string_view file);

}  // namespace game
