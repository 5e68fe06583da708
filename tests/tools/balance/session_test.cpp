// Drives a stand-in for chainfall (fake_chainfall.cpp: what each level does is listed there)
// through the real process runner, so every way a child can end is met as the tool meets it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/tools/balance/memory_file.h"
#include "tools/balance/balance_session.h"
#include "tools/balance/process_runner.h"

namespace {

using tools::balance::BalanceOptions;
using tools::balance::BalanceSession;
using tools::balance::LevelStats;
using tools::balance::ProcessOutcome;
using tools::balance::RunRecord;

// What the session writes to its log, kept in memory.
using LogBuffer = balance_test::MemoryFile;

// The limit of 2 seconds appears in the text expected of a hung run ("did not end within 2 s"), so
// the two must change together. keepGoing is on so that one failing run does not hide the others;
// the test of stopping early turns it off again. Seeds count up from 1, so a count of 2 gives
// seeds 1 and 2.
BalanceOptions Options(std::vector<int> levels, int seeds) {
    BalanceOptions o;
    o.levels = std::move(levels);
    o.seeds = seeds;
    o.keepGoing = true;
    o.timeLimitSeconds = 2;
    return o;
}

// Throws when nothing matches, so the test fails naming the level and seed looked for. The result
// refers into the session's own records, so the session has to outlive it.
const RunRecord& RecordOf(const BalanceSession& session, int level, uint64_t seed) {
    for (const RunRecord& r : session.table().records())
        if (r.level == level && r.seed == seed) return r;
    throw std::runtime_error("no record of level " + std::to_string(level) + " seed " + std::to_string(seed));
}

// Returns a copy, so the caller does not depend on how long the list from Stats() lives.
const LevelStats StatsOf(const BalanceSession& session, int level) {
    for (const LevelStats& s : session.table().Stats())
        if (s.level == level) return s;
    throw std::runtime_error("no stats for level " + std::to_string(level));
}

TEST(BalanceSession, StartsEachRunAsAHeadlessBotGameOfItsLevelAndSeed) {
    BalanceOptions options = Options({4, 2}, 2);
    options.policy = "random";
    options.frames = 900;
    LogBuffer log;
    const BalanceSession session(options, "/games/chainfall", 3, log.file(), false, 100);
    // The commands are read without Run(), so nothing has to exist at /games/chainfall. Two levels
    // with two seeds give four commands in the order (4,1), (4,2), (2,1), (2,2). Within a command,
    // index 3 is the level and index 5 the seed.
    const auto commands = session.Commands();
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[0], (std::vector<std::string>{"/games/chainfall", "--headless", "--level", "4", "--seed", "1",
                                                     "--bot", "--bot-policy", "random", "--frames", "900"}));
    EXPECT_EQ(commands[1][5], "2");
    EXPECT_EQ(commands[3][3], "2") << "level after level, each over every seed";
}

TEST(BalanceSession, CountsSummariesAndNamesEveryRunThatCrashedHungPrintedGarbageOrExitedBadly) {
    LogBuffer log;
    // Seven levels of four seeds make 28 runs, up to 8 at a time, so runs may end in another order
    // than they began. That is why records are looked up by level and seed below.
    BalanceSession session(Options({1, 3, 4, 5, 6, 7, 9}, 4), FAKE_CHAINFALL, 8, log.file(), false, 100);
    session.Run();

    const LevelStats one = StatsOf(session, 1);
    EXPECT_EQ(one.runs, 4);
    EXPECT_EQ(one.won, 3) << "seed 4 loses";
    EXPECT_DOUBLE_EQ(one.meanMovesLeft.value(), 2.0) << "seeds 1, 2, 3 leave 1, 2, 3 moves";
    EXPECT_DOUBLE_EQ(one.meanStars.value(), 2.0);
    EXPECT_DOUBLE_EQ(one.meanScore.value(), 200.0);

    // What seed 1 of a failing level must leave behind: a part of its failure text and the last
    // line of its stderr. An empty lastErrLine means stderr is not looked at.
    struct Case {
        int level;
        std::string failure;
        std::string lastErrLine;
    };
    // Level 7 prints a well-formed summary, but for seed 101 when seed 1 was asked for: a summary
    // has to match its run as well as parse.
    const Case cases[] = {
        {3, "was killed by signal 6", "about to fall over"},
        {4, "did not end within 2 s and was killed", "waiting for ever"},
        {5, "gave no valid summary: level 5 seed 1: malformed JSON", ""},
        {6, "exited with status 3", "cannot open the level"},
        {7, "gave the summary of level 7 seed 101", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const RunRecord& r = RecordOf(session, c.level, 1);
        EXPECT_TRUE(r.failed());
        EXPECT_NE(r.failure.find(c.failure), std::string::npos) << r.failure;
        if (!c.lastErrLine.empty()) {
            ASSERT_FALSE(r.errLines.empty());
            EXPECT_EQ(r.errLines.back(), c.lastErrLine);
        }
        // The record of seed 1 shows the reason; this count shows that the other three seeds of
        // the level failed too.
        EXPECT_EQ(StatsOf(session, c.level).failed, 4);
        EXPECT_NE(log.text().find("FAILED level " + std::to_string(c.level) + " seed 1: "), std::string::npos);
    }
    // Five failing levels of four seeds give 20, so levels 1 and 9 add none.
    EXPECT_EQ(session.table().Failures().size(), 20u);

    const RunRecord& chatty = RecordOf(session, 9, 1);
    EXPECT_FALSE(chatty.failed()) << "a child that fills its stderr pipe before its summary still ends: "
                                  << chatty.failure;
    EXPECT_EQ(chatty.errLines, std::vector<std::string>{}) << "stderr is kept only for failures";
}

TEST(BalanceSession, PrintsEachLevelsTimeWhenItsLastRunEnds) {
    LogBuffer log;
    BalanceSession session(Options({1, 2}, 3), FAKE_CHAINFALL, 2, log.file(), false, 100);
    session.Run();
    // The text is cut off before the duration, which differs from one execution to the next. With
    // two runs at a time, level 2 can begin before level 1 has ended, and each level must still
    // get its line.
    EXPECT_NE(log.text().find("level 1: 3 runs in "), std::string::npos) << log.text();
    EXPECT_NE(log.text().find("level 2: 3 runs in "), std::string::npos) << log.text();
    EXPECT_TRUE(session.table().Failures().empty());
}

TEST(BalanceSession, StopsStartingRunsAfterTheFirstFailureUnlessToldToKeepGoing) {
    BalanceOptions options = Options({6, 1}, 3);
    options.keepGoing = false;
    LogBuffer log;
    // With one run at a time the order is fixed: level 6 seed 1 goes first and fails, and the
    // other five of the six runs are never started.
    BalanceSession session(options, FAKE_CHAINFALL, 1, log.file(), false, 100);
    session.Run();
    ASSERT_EQ(session.table().records().size(), 1u) << "one run at a time, and none after the failure";
    EXPECT_TRUE(session.table().records()[0].failed());
}

TEST(BalanceSession, CountsAnUnfinishedRunAsNotWonAndAsFailedWhenToldTo) {
    LogBuffer log;
    BalanceSession counted(Options({8}, 2), FAKE_CHAINFALL, 2, log.file(), false, 100);
    counted.Run();
    EXPECT_EQ(StatsOf(counted, 8).unfinished, 2);
    // The rate is a real 0.0, not an empty value: unfinished runs have a summary and so count as
    // runs.
    EXPECT_DOUBLE_EQ(StatsOf(counted, 8).winRate.value(), 0.0);
    EXPECT_TRUE(counted.table().Failures().empty());

    BalanceOptions strict = Options({8}, 2);
    strict.failUnfinished = true;
    BalanceSession failing(strict, FAKE_CHAINFALL, 2, log.file(), false, 100);
    failing.Run();
    // The same level and seeds now give two failures. Such a record holds both a failure text and
    // its summary, so it counts as failed and as unfinished.
    ASSERT_EQ(failing.table().Failures().size(), 2u);
    EXPECT_NE(failing.table().Failures()[0]->failure.find("did not end: still unfinished after 600 frames"),
              std::string::npos);
    EXPECT_EQ(StatsOf(failing, 8).unfinished, 2) << "its summary still counts";
}

TEST(BalanceSession, AProgramThatCannotBeStartedIsAFailedRunNotACrash) {
    LogBuffer log;
    BalanceSession session(Options({1}, 1), "/no/such/chainfall", 1, log.file(), false, 100);
    session.Run();
    ASSERT_EQ(session.table().Failures().size(), 1u);
    EXPECT_NE(session.table().Failures()[0]->failure.find("could not be started"), std::string::npos);
}

TEST(BalanceSession, AnInterruptStopsTheRunsUnderWay) {
    LogBuffer log;
    BalanceSession session(Options({4}, 3), FAKE_CHAINFALL, 3, log.file(), false, 100);
    // The callback asks for the stop from its first call. Level 4 would otherwise wait until the
    // time limit killed it, and its failure would name that limit instead of the interrupt. How
    // many runs were recorded by then is left open.
    session.Run([] { return true; });
    EXPECT_TRUE(session.wasInterrupted());
    for (const RunRecord& r : session.table().records())
        EXPECT_NE(r.failure.find("interrupted"), std::string::npos) << r.failure;
}

}  // namespace
