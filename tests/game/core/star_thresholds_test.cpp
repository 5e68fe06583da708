/*
 * Runs the star threshold functions through tables of cases, one function to a test, with
 * SCOPED_TRACE naming the row that failed. Reading and checking treat the same bad list
 * differently: the read fills gaps with INT_MAX so that a game can go on, while the check returns
 * errors whose paths point at the list or at the entry. The last two tests cover how a score bar
 * and its star markers are derived from the third threshold, including a threshold of zero or
 * less.
 */
#include "game/core/star_thresholds.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/core/level_scriptable.h"

namespace {

using game::LevelScriptable;

TEST(StarThresholds, MissingEntriesAreUnreachableAndReportedOnce) {
    struct Case {
        const char* name;
        std::vector<int> stars;
        game::StarThresholds expected;
        // Counts every line logged during the read, so a second message of some other wording
        // would fail the row too.
        int logLines;
    };
    const Case cases[] = {
        {"three entries", {100, 500, 1000}, {100, 500, 1000}, 0},
        {"entries after the third are not read", {1, 2, 3, 4}, {1, 2, 3}, 0},
        {"two entries", {100, 500}, {100, 500, INT_MAX}, 1},
        {"one entry", {100}, {100, INT_MAX, INT_MAX}, 1},
        {"none", {}, {INT_MAX, INT_MAX, INT_MAX}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        LevelScriptable level;
        level.Stars = c.stars;
        const auto got = game::ReadStarThresholds(level, "level9");
        EXPECT_EQ(got.star1, c.expected.star1);
        EXPECT_EQ(got.star2, c.expected.star2);
        EXPECT_EQ(got.star3, c.expected.star3);
        EXPECT_EQ(static_cast<int>(log.lines().size()), c.logLines);
        if (c.logLines > 0) {
            // An empty list lacks three entries and still names the level only once, not once for
            // each gap.
            EXPECT_EQ(log.Count("level9"), 1);
        }
    }
}

TEST(StarThresholds, TheCheckerWantsThreePositiveRisingThresholds) {
    struct Case {
        const char* name;
        std::vector<int> stars;
        std::vector<std::string> paths;  // where each error points, in order
    };
    // A wrong number of entries is reported at the list itself, a wrong value at its index. Each
    // entry is compared with the one before it: in 300, 200, 100 both 200 and 100 fail, which
    // gives two errors.
    const Case cases[] = {
        {"three rising", {100, 500, 1000}, {}},
        {"two", {100, 500}, {"/fields/Stars"}},
        {"four", {1, 2, 3, 4}, {"/fields/Stars"}},
        {"none", {}, {"/fields/Stars"}},
        {"zero first", {0, 500, 1000}, {"/fields/Stars/0"}},
        {"negative third", {100, 500, -1}, {"/fields/Stars/2"}},
        {"equal second", {100, 100, 1000}, {"/fields/Stars/1"}},
        {"falling", {300, 200, 100}, {"/fields/Stars/1", "/fields/Stars/2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelScriptable level;
        level.Stars = c.stars;
        const auto errors = game::CheckStarThresholds(level, "Levels/level4.json");
        std::vector<std::string> paths;
        for (const auto& e : errors) {
            paths.push_back(e.path);
            EXPECT_EQ(e.file, "Levels/level4.json");
        }
        // Comparing whole vectors checks the number and the order of the errors as well as where
        // they point.
        EXPECT_EQ(paths, c.paths);
    }
}

TEST(StarThresholds, TheScoreBarIsFullWhenTheThirdThresholdIsNotPositive) {
    struct Case {
        int score, star3;
        float fill;
    };
    // The fill is score / star3 held between 0 and 1: 2500 of 1000 would be 2.5 and gives 1, and
    // -10 gives 0. A third threshold of 0 or -5 gives a full bar, whatever the score, instead of a
    // division by it.
    const Case cases[] = {
        {0, 1000, 0.0f}, {500, 1000, 0.5f}, {2500, 1000, 1.0f}, {-10, 1000, 0.0f}, {0, 0, 1.0f}, {7, -5, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "score " << c.score << " of " << c.star3);
        EXPECT_FLOAT_EQ(game::ScoreBarFill(c.score, c.star3), c.fill);
    }
}

TEST(StarThresholds, MarkersSitAtTheWholePercentOfTheThirdThreshold) {
    struct Case {
        int star, star3, percent;
    };
    // Fractions are cut, not rounded: 999 of 1000 is 99.9 and gives 99. A marker with no positive
    // third threshold sits at 0, unlike the bar, which is full then.
    const Case cases[] = {
        {100, 1000, 10},
        {333, 1000, 33},
        {999, 1000, 99},
        {500, 0, 0},
        {500, -1, 0},
        // Thresholds near the top of int must not overflow the percentage.
        {INT_MAX - 1, INT_MAX, 99},
        {INT_MAX, INT_MAX, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.star << " of " << c.star3);
        EXPECT_EQ(game::StarMarkerPercent(c.star, c.star3), c.percent);
    }
}

}  // namespace
