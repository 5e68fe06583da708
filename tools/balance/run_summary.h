#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace tools::balance {

enum class RunResult { Won, Lost, Unfinished };

std::optional<RunResult> ParseRunResult(std::string_view name);
std::string_view RunResultName(RunResult result);

// What one headless chainfall run says about itself on stdout, as one line of JSON.
struct RunSummary {
    int level = 0;
    uint64_t seed = 0;
    std::string policy;
    RunResult result = RunResult::Unfinished;
    int movesUsed = 0;
    int movesLeft = 0;
    int64_t score = 0;
    int stars = 0;
    int diamondsCollected = 0;
    int diamondsNeeded = 0;
    int64_t frames = 0;
    double simulatedSeconds = 0;
    double wallSeconds = 0;
    std::string version;
};

// Reads a child's whole stdout, which must be one line holding one JSON object with every
// field of RunSummary of the right type and in range (fields it does not know are allowed).
// The text comes from another process and is never trusted: anything else is an error whose
// file is `origin` (such as "level 3 seed 7"), with the JSON path and the reason.
engine::Result<RunSummary> ParseRunSummary(std::string_view stdoutText, std::string_view origin);

}  // namespace tools::balance
