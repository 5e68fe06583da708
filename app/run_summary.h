#pragma once
#include <cstdint>
#include <string>

#include "game/core/level_outcome.h"

namespace app {

// What a run of the game comes to, as the headless runner prints it: the level's outcome and
// how the run went (seed, who played, frames, simulated and wall time, the program's version).
struct RunSummary {
    game::LevelOutcome outcome;
    uint64_t seed = 0;
    std::string policy;  // "greedy", "random", "script" or "none"
    int64_t frames = 0;
    double simulatedSeconds = 0;
    double wallSeconds = 0;
    std::string version;
};

// One JSON object on one line, keys in a fixed order: level, seed, policy, result, moves_used,
// moves_left, score, stars, diamonds_collected, diamonds_needed, specials (striped, multicolor,
// spiral_bomb: how many were set off), hints (pulses started), regenerations, frames,
// simulated_seconds, wall_seconds, version.
std::string SummaryJson(const RunSummary& summary);

}  // namespace app
