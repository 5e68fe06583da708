#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tools::balance {

// Command-line options of the balance tool.
struct BalanceOptions {
    bool help = false;
    std::vector<int> levels;        // in the order given, each once (default 1..12)
    int seeds = 50;                 // seeds 1..seeds for every level
    std::string policy = "greedy";  // the bot's policy: "greedy" or "random"
    std::string chainfall;          // the game binary (default: "chainfall" beside the tool)
    int jobs = 0;                   // runs at once (0: the cores this process may use)
    double timeLimitSeconds = 300;  // a run still going after this is killed
    int frames = -1;                // passed on as --frames when >= 1
    std::string outDir = ".";       // where balance.md and balance.json go
    bool keepGoing = false;         // finish every run and write the report despite failures
    bool failUnfinished = false;    // a run that ends "unfinished" counts as failed

    bool operator==(const BalanceOptions&) const = default;
};

// Reads "1-12", "3", "1,4,7-9": whole numbers >= 1, ranges rising. Repeats are dropped.
std::optional<std::vector<int>> ParseLevelList(const std::string& text);

// Parses argv (without the program name); on a bad option returns nothing and fills `error`.
std::optional<BalanceOptions> ParseBalanceOptions(const std::vector<std::string>& args, std::string& error);
std::string BalanceUsageText();

}  // namespace tools::balance
