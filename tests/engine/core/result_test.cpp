/*
 * Checks both sides of a Result: a success hands out its value, by reading or by moving, and a
 * failure carries an Error. Reading the side that is not there ends the process with a message, so
 * those cases are death tests.
 */
#include "engine/core/result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using engine::Error;
using engine::Result;

namespace {

Result<int> Moves(bool valid) {
    if (!valid) return Error{"Levels/level3.json", "/fields/Moves", "must be positive"};
    return 12;
}

TEST(Result, GivesTheValueItWasMadeWithAndMovesItOut) {
    Result<int> moves = Moves(true);
    ASSERT_TRUE(moves.ok());
    EXPECT_EQ(moves.value(), 12);
    EXPECT_EQ(*moves, 12);
    // A unique_ptr cannot be copied, so this compiles only if value() on an rvalue moves the
    // content out.
    Result<std::unique_ptr<std::string>> owned = std::make_unique<std::string>("kept");
    std::unique_ptr<std::string> taken = std::move(owned).value();
    EXPECT_EQ(*taken, "kept");
}

TEST(ResultDeathTest, ReadingTheValueOfAFailedResultStopsWithTheError) {
    // EXPECT_DEATH matches a regular expression, hence the escaped parentheses. The text joins the
    // Error's three parts in order.
    const char* const kWhy = "value\\(\\) of a failed result: Levels/level3.json: at /fields/Moves: must be positive";
    Result<int> failed = Moves(false);
    const Result<int>& constFailed = failed;
    EXPECT_DEATH((void)failed.value(), kWhy);
    EXPECT_DEATH((void)constFailed.value(), kWhy);
    EXPECT_DEATH((void)*failed, kWhy);
    EXPECT_DEATH((void)std::move(failed).value(), kWhy);
    EXPECT_DEATH((void)Moves(false).value(), "check ok\\(\\) and handle error\\(\\)");
}

TEST(ResultDeathTest, ReadingTheErrorOfASuccessfulResultStops) {
    EXPECT_DEATH((void)Moves(true).error(), "error\\(\\) of a successful result");
}

}  // namespace
