/*
 * Checks how BalanceTable turns run records into a row of figures per level, a list of failures
 * and a list of versions, and how a win rate is placed in or out of the wanted band. The tests add
 * records with a summary (Summarised) or with a failure alone (Failed), then compare Stats() with
 * numbers small enough to work out by hand.
 */
#include <gtest/gtest.h>

#include "tests/tools/balance/run_records.h"
#include "tools/balance/balance_table.h"

namespace {

using tools::balance::BalanceTable;
using tools::balance::BandFlag;
using tools::balance::LevelStats;
using tools::balance::RunRecord;
using tools::balance::RunResult;
using balance_test::Summarised;

// Has a failure text and no summary, so there is no result, score or time to average.
RunRecord Failed(int level, uint64_t seed) {
    RunRecord r;
    r.level = level;
    r.seed = seed;
    r.failure = "was killed by signal 11 (Segmentation fault)";
    return r;
}

// The result refers into the list passed in. Callers that pass table.Stats() directly must copy it
// in the same statement, as they do, because the temporary list is gone afterwards.
const LevelStats& StatsOf(const std::vector<LevelStats>& stats, int level) {
    for (const LevelStats& s : stats)
        if (s.level == level) return s;
    throw std::runtime_error("no stats for level " + std::to_string(level));
}

TEST(BandFlag, AcceptsWinRatesFromSixtyToNinetyFivePercentInclusive) {
    struct Case {
        std::optional<double> rate;
        BandFlag expected;
    };
    // Both edges of the band belong to it: 0.60 and 0.95 pass, 0.59 and 0.96 do not. A rate of 0.0
    // is a level nobody won, which differs from having no rate at all.
    const Case cases[] = {
        {0.0, BandFlag::BelowBand}, {0.59, BandFlag::BelowBand},      {0.60, BandFlag::InBand},
        {0.80, BandFlag::InBand},   {0.95, BandFlag::InBand},         {0.96, BandFlag::AboveBand},
        {1.0, BandFlag::AboveBand}, {std::nullopt, BandFlag::NoRuns},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate ? std::to_string(*c.rate) : "none");
        EXPECT_EQ(tools::balance::FlagForWinRate(c.rate), c.expected);
    }
}

TEST(BalanceTable, AveragesMovesStarsAndScoreOverWonRunsAndCountsEveryRunForTheWinRate) {
    BalanceTable table({1});
    // The two wins give (4+2)/2 = 3 moves, (3+1)/2 = 2 stars and (3000+1000)/2 = 2000 points. The
    // wall time takes in all four runs: (2+4+3+7)/4 = 4.
    table.Add(Summarised(1, 1, RunResult::Won, 4, 3, 3000, 2.0));
    table.Add(Summarised(1, 2, RunResult::Won, 2, 1, 1000, 4.0));
    table.Add(Summarised(1, 3, RunResult::Lost, 0, 0, 500, 3.0));
    table.Add(Summarised(1, 4, RunResult::Unfinished, 0, 0, 200, 7.0));
    const LevelStats s = StatsOf(table.Stats(), 1);

    EXPECT_EQ(s.runs, 4);
    EXPECT_EQ(s.won, 2);
    EXPECT_EQ(s.lost, 1);
    EXPECT_EQ(s.unfinished, 1);
    EXPECT_EQ(s.failed, 0);
    EXPECT_DOUBLE_EQ(s.winRate.value(), 0.5) << "an unfinished run is not a win";
    EXPECT_DOUBLE_EQ(s.meanMovesLeft.value(), 3.0) << "the lost run's 0 moves are left out";
    EXPECT_DOUBLE_EQ(s.meanStars.value(), 2.0);
    EXPECT_DOUBLE_EQ(s.meanScore.value(), 2000.0);
    // The index is the number of stars: one win with 1 and one with 3. The lost and unfinished
    // runs had 0 stars but do not show up at index 0.
    EXPECT_EQ(s.wonWithStars, (std::array<int, 4>{0, 1, 0, 1}));
    EXPECT_DOUBLE_EQ(s.meanWallSeconds.value(), 4.0) << "every run with a summary is timed";
    EXPECT_EQ(s.flag, BandFlag::BelowBand);
}

TEST(BalanceTable, KeepsFailedRunsOutOfTheRatesAndListsThem) {
    BalanceTable table({2});
    for (uint64_t seed = 1; seed <= 9; ++seed) table.Add(Summarised(2, seed, RunResult::Won, 1, 2, 100));
    table.Add(Summarised(2, 10, RunResult::Lost, 0, 0, 50));
    table.Add(Failed(2, 11));
    const LevelStats s = StatsOf(table.Stats(), 2);

    EXPECT_EQ(s.runs, 10);
    EXPECT_EQ(s.failed, 1);
    // Nine wins out of ten runs. With the failed run counted it would be 9/11, about 0.82, which
    // is in the band as well, so the exact rate is what tells the two apart.
    EXPECT_DOUBLE_EQ(s.winRate.value(), 0.9);
    EXPECT_EQ(s.flag, BandFlag::InBand);
    ASSERT_EQ(table.Failures().size(), 1u);
    EXPECT_EQ(table.Failures()[0]->seed, 11u);
}

TEST(BalanceTable, GivesEveryLevelAskedForARowInOrderEvenWithoutRuns) {
    // The levels are given out of numeric order to show that rows follow the order asked for, not
    // a sorted one.
    BalanceTable table({3, 1, 2});
    table.Add(Summarised(1, 1, RunResult::Won, 1, 1, 10));
    for (uint64_t seed = 1; seed <= 3; ++seed) table.Add(Failed(2, seed));
    const auto stats = table.Stats();

    ASSERT_EQ(stats.size(), 3u);
    EXPECT_EQ(stats[0].level, 3);
    EXPECT_EQ(stats[0].flag, BandFlag::NoRuns);
    // Without a won run there is nothing to average, so the mean is empty and not 0.
    EXPECT_FALSE(stats[0].meanStars.has_value());
    EXPECT_EQ(stats[1].flag, BandFlag::AboveBand) << "one win out of one run";
    EXPECT_EQ(stats[2].failed, 3);
    EXPECT_EQ(stats[2].flag, BandFlag::NoRuns) << "a level whose every run failed has no win rate";
}

TEST(BalanceTable, NamesEachVersionTheSummariesGaveOnce) {
    BalanceTable table({1});
    RunRecord older = Summarised(1, 2, RunResult::Won, 1, 1, 10);
    older.summary->version = "0.9.0";
    table.Add(Summarised(1, 1, RunResult::Won, 1, 1, 10));
    table.Add(older);
    table.Add(Summarised(1, 3, RunResult::Won, 1, 1, 10));
    // Three records hold two versions. The second 1.0.0 adds nothing, and the version added first
    // stands first although 0.9.0 would sort before it.
    EXPECT_EQ(table.Versions(), (std::vector<std::string>{"1.0.0", "0.9.0"}));
}

}  // namespace
