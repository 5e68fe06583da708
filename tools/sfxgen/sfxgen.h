#pragma once
#include <filesystem>

#include "engine/core/result.h"

namespace sfxgen {

struct SfxgenSummary {
    int clips = 0;
    double seconds = 0.0;
};

// Synthesises every clip into <outDir>/sounds/<name>.wav. Same bytes on every run.
engine::Result<SfxgenSummary> GenerateSounds(const std::filesystem::path& outDir);

}  // namespace sfxgen
