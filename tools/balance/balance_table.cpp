/*
 * Keeps one record per run and derives the figures of each level from them on request. Add only
 * appends, and Stats walks all records again for each level, so nothing derived can go stale. The
 * level times come separately through SetLevelSeconds, because they cannot be summed from runs
 * that overlap.
 */
#include "tools/balance/balance_table.h"

#include <algorithm>

namespace tools::balance {

namespace {

// No value for a count of 0, so a level without wins shows no mean instead of the NaN of 0.0 / 0.
std::optional<double> Mean(double sum, int count) {
    if (count == 0) return std::nullopt;
    return sum / count;
}

}  // namespace

// Both edges belong to the band: 19 wins in 20 runs give 0.95 and InBand, 20 in 20 give AboveBand.
BandFlag FlagForWinRate(std::optional<double> winRate) {
    if (!winRate) return BandFlag::NoRuns;
    if (*winRate < kBandLowest) return BandFlag::BelowBand;
    if (*winRate > kBandHighest) return BandFlag::AboveBand;
    return BandFlag::InBand;
}

// The percentages are written out, so a change to kBandLowest or kBandHighest needs one here too.
std::string_view BandFlagText(BandFlag flag) {
    switch (flag) {
        case BandFlag::InBand:
            return "";
        case BandFlag::BelowBand:
            return "below 60%";
        case BandFlag::AboveBand:
            return "above 95%";
        case BandFlag::NoRuns:
            return "no runs";
    }
    return "";
}

BalanceTable::BalanceTable(std::vector<int> levels) : levels_(std::move(levels)) {}

void BalanceTable::Add(RunRecord record) {
    if (std::find(levels_.begin(), levels_.end(), record.level) == levels_.end()) levels_.push_back(record.level);
    records_.push_back(std::move(record));
}

void BalanceTable::SetLevelSeconds(int level, double seconds) { levelSeconds_[level] = seconds; }

std::vector<LevelStats> BalanceTable::Stats() const {
    std::vector<LevelStats> stats;
    for (int level : levels_) stats.push_back(StatsFor(level));
    return stats;
}

LevelStats BalanceTable::StatsFor(int level) const {
    LevelStats s;
    s.level = level;
    double movesLeft = 0, stars = 0, score = 0, wall = 0;
    for (const RunRecord& r : records_) {
        if (r.level != level) continue;
        // The summary decides, not the failure text. Of 10 records with 2 lacking a summary, 6
        // won, 1 lost and 1 unfinished, runs is 8 and the win rate 0.75.
        if (!r.summary) {
            ++s.failed;
            continue;
        }
        ++s.runs;
        wall += r.wallSeconds;
        switch (r.summary->result) {
            case RunResult::Won:
                ++s.won;
                movesLeft += r.summary->movesLeft;
                stars += r.summary->stars;
                score += static_cast<double>(r.summary->score);
                // The clamp keeps the index inside the four slots whatever star count a summary
                // holds.
                ++s.wonWithStars[static_cast<size_t>(std::clamp(r.summary->stars, 0, 3))];
                break;
            case RunResult::Lost:
                ++s.lost;
                break;
            case RunResult::Unfinished:
                ++s.unfinished;
                break;
        }
    }
    s.winRate = Mean(s.won, s.runs);
    s.meanMovesLeft = Mean(movesLeft, s.won);
    s.meanStars = Mean(stars, s.won);
    s.meanScore = Mean(score, s.won);
    s.meanWallSeconds = Mean(wall, s.runs);
    const auto seconds = levelSeconds_.find(level);
    if (seconds != levelSeconds_.end()) s.levelSeconds = seconds->second;
    s.flag = FlagForWinRate(s.winRate);
    return s;
}

// The pointers lead into records_, so a later Add may invalidate them.
std::vector<const RunRecord*> BalanceTable::Failures() const {
    std::vector<const RunRecord*> failures;
    for (const RunRecord& r : records_)
        if (r.failed()) failures.push_back(&r);
    return failures;
}

std::vector<std::string> BalanceTable::Versions() const {
    std::vector<std::string> versions;
    for (const RunRecord& r : records_)
        if (r.summary && std::find(versions.begin(), versions.end(), r.summary->version) == versions.end())
            versions.push_back(r.summary->version);
    return versions;
}

}  // namespace tools::balance
