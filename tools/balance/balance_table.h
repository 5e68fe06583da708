#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/balance/run_summary.h"

namespace tools::balance {

// The win rates a level should fall in for the greedy bot: neither a wall nor a walk-over.
constexpr double kBandLowest = 0.60;
constexpr double kBandHighest = 0.95;

enum class BandFlag { InBand, BelowBand, AboveBand, NoRuns };

BandFlag FlagForWinRate(std::optional<double> winRate);
// "" in the band, "below 60%", "above 95%", "no runs".
std::string_view BandFlagText(BandFlag flag);

// One run of one level: its summary, or why it gave none. A run may give a summary and still
// fail, when the tool was told that a run which does not end is a failure.
struct RunRecord {
    int level = 0;
    uint64_t seed = 0;
    std::optional<RunSummary> summary;  // empty when the run gave none
    std::string failure;                // why it failed, for people; empty when it did not
    std::vector<std::string> errLines;  // the end of its stderr, kept for failures
    double wallSeconds = 0;             // measured by the tool

    bool failed() const { return !failure.empty(); }
};

// What the runs of one level add up to. Moves left, stars and score are means over the won
// runs: a lost run ends with no moves and no stars, so means over every run would mix how
// often a level is won with how well.
struct LevelStats {
    int level = 0;
    int runs = 0;  // runs that gave a summary
    int won = 0;
    int lost = 0;
    int unfinished = 0;
    int failed = 0;                         // runs that gave no summary (crashed, killed, printed none or a bad one)
    std::optional<double> winRate;          // won / runs
    std::optional<double> meanMovesLeft;    // over won runs
    std::optional<double> meanStars;        // over won runs
    std::optional<double> meanScore;        // over won runs
    std::array<int, 4> wonWithStars{};      // won runs by stars 0..3
    std::optional<double> meanWallSeconds;  // over runs with a summary, as measured by the tool
    double levelSeconds = 0;                // from the first start to the last end of its runs
    BandFlag flag = BandFlag::NoRuns;
};

// Gathers the runs of a balance run level by level.
class BalanceTable {
public:
    explicit BalanceTable(std::vector<int> levels);

    void Add(RunRecord record);
    // The span of the level's runs, set by whoever timed them.
    void SetLevelSeconds(int level, double seconds);

    std::vector<LevelStats> Stats() const;
    const std::vector<RunRecord>& records() const { return records_; }
    // The runs that failed, in the order they were added.
    std::vector<const RunRecord*> Failures() const;
    // Every version the summaries named, in the order first seen.
    std::vector<std::string> Versions() const;

private:
    LevelStats StatsFor(int level) const;

    std::vector<int> levels_;
    std::vector<RunRecord> records_;
    std::map<int, double> levelSeconds_;
};

}  // namespace tools::balance
