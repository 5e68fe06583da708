/*
 * Runs the balance tool's argument parsing on literal argument lists and checks the options or the
 * error text that comes back. Parsing yields an optional: a filled one carries the settings, an
 * empty one goes with a message in the string passed by reference. The level list has its own
 * parser, tested directly because its forms and refusals are many, while the option tests touch it
 * through --levels.
 */
#include <gtest/gtest.h>

#include "tools/balance/balance_options.h"

namespace {

using tools::balance::BalanceOptions;
using tools::balance::ParseBalanceOptions;
using tools::balance::ParseLevelList;

TEST(BalanceOptions, DefaultsToTheSeventeenShippedLevelsFiftySeedsAndTheGreedyBot) {
    std::string error;
    const auto o = ParseBalanceOptions({}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->levels, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
    EXPECT_EQ(o->seeds, 50);
    EXPECT_EQ(o->policy, "greedy");
    EXPECT_EQ(o->jobs, 0) << "0: as many as the cores";
    EXPECT_EQ(o->outDir, ".");
    EXPECT_FALSE(o->keepGoing);
    EXPECT_FALSE(o->failUnfinished);
}

TEST(BalanceOptions, ReadsEveryOption) {
    std::string error;
    const auto o = ParseBalanceOptions(
        {"--levels", "2-4,9", "--seeds", "20", "--policy", "random", "--chainfall", "/x/chainfall", "--jobs", "2",
         "--time-limit", "12.5", "--frames", "600", "--out", "reports", "--keep-going", "--fail-unfinished"},
        error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->levels, (std::vector<int>{2, 3, 4, 9}));
    EXPECT_EQ(o->seeds, 20);
    EXPECT_EQ(o->policy, "random");
    EXPECT_EQ(o->chainfall, "/x/chainfall");
    EXPECT_EQ(o->jobs, 2);
    EXPECT_DOUBLE_EQ(o->timeLimitSeconds, 12.5);
    EXPECT_EQ(o->frames, 600);
    EXPECT_EQ(o->outDir, "reports");
    EXPECT_TRUE(o->keepGoing);
    EXPECT_TRUE(o->failUnfinished);
}

TEST(BalanceOptions, RefusesBadValuesSayingWhatToGive) {
    struct Case {
        std::vector<std::string> args;
        std::string error;  // a part of it
    };
    // Two rows pin less obvious rules. "inf" is greater than 0, so a plain lower bound would let
    // it through, yet it is refused. "--keep-going" after --chainfall is reported as an option in
    // the value's place, whereas "-2" after --jobs gets the message about the number.
    const Case cases[] = {
        {{"--seeds", "0"}, "--seeds takes a whole number >= 1"},
        {{"--seeds", "many"}, "--seeds takes a whole number >= 1"},
        {{"--jobs", "-2"}, "--jobs takes"},
        {{"--policy", "clever"}, "--policy takes greedy or random"},
        {{"--levels", "12-1"}, "--levels takes level numbers"},
        {{"--levels", "0"}, "--levels takes level numbers"},
        {{"--time-limit", "0"}, "--time-limit takes seconds > 0"},
        {{"--time-limit", "inf"}, "--time-limit takes seconds > 0"},
        {{"--out"}, "--out needs a value"},
        {{"--chainfall", "--keep-going"}, "not the option '--keep-going'"},
        {{"--fast"}, "unknown option '--fast'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        std::string error;
        EXPECT_FALSE(ParseBalanceOptions(c.args, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(LevelList, ReadsSinglesAndRangesOnceEach) {
    struct Case {
        std::string text;
        std::optional<std::vector<int>> expected;
    };
    // Order is kept as written and a repeat is dropped: "5,1-2,2" gives 5, then 1 and 2 from the
    // range, and the last 2 adds nothing. "1-100000000" is well formed but still refused for its
    // size.
    const Case cases[] = {
        {"1-12", std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"3", std::vector<int>{3}},
        {"5,1-2,2", std::vector<int>{5, 1, 2}},
        {"", std::nullopt},
        {"1,", std::nullopt},
        {",1", std::nullopt},
        {"1-", std::nullopt},
        {"-3", std::nullopt},
        {"3-1", std::nullopt},
        {"1-100000000", std::nullopt},
        {"one", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Compares optionals, so an empty list would not pass for a refusal.
        EXPECT_EQ(ParseLevelList(c.text), c.expected);
    }
}

}  // namespace
