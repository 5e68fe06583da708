#pragma once
#include <cstdint>

#include "tools/balance/balance_table.h"

namespace balance_test {

// A run that ended with a summary, as the tool records it.
inline tools::balance::RunRecord Summarised(int level, uint64_t seed, tools::balance::RunResult result, int movesLeft,
                                            int stars, int64_t score, double wall = 1.0) {
    tools::balance::RunSummary s;
    s.level = level;
    s.seed = seed;
    s.policy = "greedy";
    s.result = result;
    s.movesLeft = movesLeft;
    s.stars = stars;
    s.score = score;
    s.version = "1.0.0";
    tools::balance::RunRecord r;
    r.level = level;
    r.seed = seed;
    r.summary = s;
    r.wallSeconds = wall;
    return r;
}

}  // namespace balance_test
