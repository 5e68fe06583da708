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
    bool bot = false;             // the bot plays the level
    std::string botPolicy = "greedy";
    bool debugKeys = false;
    int frames = -1;              // stop after this many frames (-1: no limit given)
    int level = -1;               // start straight in this level
    uint64_t seed = 1;
    bool seedGiven = false;
    float fixedDelta = 1.0f / 60.0f;  // headless frame length
    std::string dataDir;
    std::string screenshot;
    std::string script;
    std::string record;           // write the game's input here, replayable with --script
    std::string summary;          // write the run's JSON summary here
    std::string scene;            // start scene name, overrides --level
    std::string contentDir;

    bool operator==(const Options&) const = default;
};

// Parses argv; on a bad option returns nothing and fills `error` with what to fix. A value is
// never empty and never starts with "--", so a forgotten value cannot swallow the next option.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string UsageText();

// A headless run given no --frames stops after this many (ten minutes of play at 1/60 s), so
// a level nobody finishes cannot keep it running for ever.
inline constexpr int kHeadlessFrameCap = 36000;

}  // namespace app
