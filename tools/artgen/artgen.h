#pragma once
#include <filesystem>

#include "engine/core/result.h"

namespace artgen {

struct ArtgenSummary {
    int sprites = 0;
    double seconds = 0.0;
};

// Draws every sprite into <outDir>/sprites/ (PNG + metadata JSON each). The same program gives
// the same bytes on every run: no clocks, no unseeded randomness, no threads.
engine::Result<ArtgenSummary> GenerateSprites(const std::filesystem::path& outDir);

}  // namespace artgen
