/*
 * Flattens a finished run's RunSummary into the single line of JSON that GameApp prints after a
 * headless run and writes for --summary.
 */
#include "app/run_summary.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace app {
namespace {

// Seconds to the millisecond: more digits would only be noise in a summary.
double Millis(double seconds) { return std::round(seconds * 1000.0) / 1000.0; }

}  // namespace

std::string SummaryJson(const RunSummary& s) {
    // The ordered variant keeps keys as inserted, where plain nlohmann::json would sort them by
    // name, so the order of these statements is the output's order.
    nlohmann::ordered_json j;
    j["level"] = s.outcome.level;
    j["seed"] = s.seed;
    j["policy"] = s.policy;
    j["result"] = std::string(game::ResultName(s.outcome.result));
    j["moves_used"] = s.outcome.movesUsed;
    j["moves_left"] = s.outcome.movesLeft;
    j["score"] = s.outcome.score;
    j["stars"] = s.outcome.stars;
    j["diamonds_collected"] = s.outcome.diamondsCollected;
    j["diamonds_needed"] = s.outcome.diamondsNeeded;
    const game::PlayCounters& counters = s.outcome.counters;
    j["specials"] = {{"striped", counters.striped},
                     {"multicolor", counters.multicolor},
                     {"spiral_bomb", counters.spiralBomb}};
    j["hints"] = counters.hints;
    j["regenerations"] = counters.regenerations;
    j["frames"] = s.frames;
    // For example, 1.23456 seconds becomes 1234.56, rounds to 1235 and is written as 1.235.
    j["simulated_seconds"] = Millis(s.simulatedSeconds);
    j["wall_seconds"] = Millis(s.wallSeconds);
    j["version"] = s.version;
    // Without an indent argument dump adds no line breaks; the caller appends the final one.
    return j.dump();
}

}  // namespace app
