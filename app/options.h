#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Command-line options of the chainfall binary.
struct Options {
    bool help = false;
    bool headless = false;
    bool gallery = false;
    bool bot = false;
    bool debugKeys = false;
    int frames = -1;              // stop after this many frames (-1: run until closed)
    int level = -1;               // start straight in this level
    uint64_t seed = 1;
    bool seedGiven = false;
    float fixedDelta = 1.0f / 60.0f;  // headless frame length
    std::string dataDir;
    std::string screenshot;
    std::string script;
    std::string scene;            // start scene name, overrides --level
    std::string contentDir;

    bool operator==(const Options&) const = default;
};

// Parses argv; on a bad option returns nothing and fills `error` with what to fix. A value is
// never empty and never starts with "--", so a forgotten value cannot swallow the next option.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string UsageText();

}  // namespace app
