/*
 * Draws many colours for each row and compares the set that came with the set allowed, so a
 * forbidden colour and one that never comes both fail.
 */
#include "game/items/color_generator.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.h"

namespace {

TEST(ColorGenerator, DrawsTheLevelsColoursAvoidingTheExcludedOne) {
    struct Case {
        const char* name;
        int colorLimit;
        bool regenerating;
        int exceptColor;
        std::set<int> expected;  // every colour that may come, all of which do come
    };
    // Regenerating lowers the limit before the exclusion applies: a limit of 4 leaves 0 to 2, and
    // excluding 0 leaves 1 and 2.
    const Case cases[] = {
        {"three colours", 3, false, -1, {0, 1, 2}},
        {"one fewer while regenerating", 3, true, -1, {0, 1}},
        {"the excluded colour never comes", 4, false, 2, {0, 1, 3}},
        {"regenerating and excluding", 4, true, 0, {1, 2}},
        {"a single colour that is excluded is all there is", 1, false, 0, {0}},
        {"an excluded colour the level does not have changes nothing", 2, false, 7, {0, 1}},
    };
    // A fixed seed makes the draws the same on each run.
    engine::Random::InitState(1234);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<int> seen;
        for (int i = 0; i < 400; ++i)
            seen.insert(game::ColorGenerator::Draw(c.colorLimit, c.regenerating, 6, c.exceptColor));
        EXPECT_EQ(seen, c.expected);
    }
}

}  // namespace
