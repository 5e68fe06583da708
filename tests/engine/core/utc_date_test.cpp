/*
 * Checks that UtcDate turns moments into ISO 8601 text in UTC and back, and that its clock can be
 * pinned. Formatting goes down to whole seconds, while parsing keeps fractions down to nanoseconds
 * and refuses text that strays from the accepted shape. The helper At builds the expected moments
 * from calendar dates. A pinned time would outlive the test that set it, so the fixture's TearDown
 * releases it after each one.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/utc_date.h"
#include "engine/core/log.h"

using namespace engine;
using namespace std::chrono;

namespace {

UtcDate::TimePoint At(year_month_day date, seconds timeOfDay = seconds{0}) {
    // sys_days counts days from 1970-01-01 in UTC, so adding the time of day gives the moment;
    // without a second argument that is midnight.
    return UtcDate::TimePoint{sys_days{date}.time_since_epoch() + timeOfDay};
}

// Each test that pins the date gets the real one back afterwards.
class UtcDateTest : public testing::Test {
protected:
    void TearDown() override { UtcDate::SetNowForTesting(std::nullopt); }
};

TEST_F(UtcDateTest, FormatsWholeSecondsInUtc) {
    struct Case { UtcDate::TimePoint time; const char* text; };
    const Case cases[] = {
        {UtcDate::TimePoint{}, "1970-01-01T00:00:00Z"},
        {At(2026y / 12 / 22, 23h + 59min + 7s), "2026-12-22T23:59:07Z"},
        {At(2026y / 12 / 22, 23h + 59min + 7s) + 999ms, "2026-12-22T23:59:07Z"},  // fraction dropped
        {At(2024y / 2 / 29, 12h), "2024-02-29T12:00:00Z"},
        {At(2000y / 1 / 1) - 1s, "1999-12-31T23:59:59Z"},
        // Before 1970 the fraction still goes toward the past, not toward zero.
        {UtcDate::TimePoint{} - 500ms, "1969-12-31T23:59:59Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UtcDate::FormatIsoUtc(c.time), c.text);
    }
}

TEST_F(UtcDateTest, ParseReadsBackWhatFormatWrote) {
    // All whole seconds, because FormatIsoUtc drops the fraction and a time that had one could not
    // come back equal.
    const UtcDate::TimePoint times[] = {
        UtcDate::TimePoint{},          At(2026y / 12 / 22, 23h + 59min + 7s), At(2024y / 2 / 29, 1s),
        At(2000y / 2 / 29, 23h + 59min + 59s), At(2099y / 12 / 31, 23h + 59min + 59s), At(1999y / 1 / 1),
        At(1969y / 7 / 20, 20h + 17min),
    };
    for (auto time : times) {
        std::string text = UtcDate::FormatIsoUtc(time);
        SCOPED_TRACE(text);
        auto parsed = UtcDate::ParseIsoUtc(text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, time);
    }
}

TEST_F(UtcDateTest, ParseAcceptsFractionsAndTheZeroOffset) {
    const auto base = At(2026y / 12 / 22, 23h + 59min + 7s);
    struct Case { const char* text; UtcDate::TimePoint time; };
    const Case cases[] = {
        {"2026-12-22T23:59:07Z", base},
        {"2026-12-22T23:59:07+00:00", base},
        {"2026-12-22T23:59:07.5Z", base + 500ms},
        {"2026-12-22T23:59:07.000Z", base},
        {"2026-12-22T23:59:07.123456789+00:00", base + 123456789ns},
        {"2026-12-22T23:59:07.1234567891234Z", base + 123456789ns},  // past nanoseconds: dropped
        {"2000-02-29T00:00:00Z", At(2000y / 2 / 29)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = UtcDate::ParseIsoUtc(c.text);
        ASSERT_TRUE(parsed.has_value());
        // The difference is taken in nanoseconds, so an error in the ninth decimal fails, and a
        // failure prints as a plain number.
        EXPECT_EQ(duration_cast<nanoseconds>(*parsed - c.time).count(), 0);
    }
}

TEST_F(UtcDateTest, ParseRejectsAnythingElse) {
    using namespace std::string_view_literals;
    // string_view carries its length, so the entry with the sv suffix keeps its trailing NUL,
    // which a plain literal would lose. A 64-bit count of nanoseconds reaches about 292 years to
    // either side of 1970, which leaves out the years 0 and 9999.
    const std::string_view bad[] = {
        "",
        "garbage",
        "2026-12-22",
        "2026-12-22T23:59:07",          // no zone: ambiguous
        "2026-12-22T23:59Z",
        "2026-12-22 23:59:07Z",
        "2026-12-22t23:59:07Z",
        "2026-12-22T23:59:07z",
        "2026/12/22T23:59:07Z",
        "2026-1-22T23:59:07Z",
        "26-12-22T23:59:07Z",
        "+2026-12-22T23:59:07Z",
        "2026-12-22T23:59:07+01:00",    // only UTC is stored
        "2026-12-22T23:59:07-00:00",
        "2026-12-22T23:59:07+0000",
        "2026-12-22T23:59:07.Z",
        "2026-12-22T23:59:07.5",
        "2026-12-22T23:59:07,5Z",
        "2026-12-22T23:59:07ZZ",
        "2026-12-22T23:59:07Z ",
        " 2026-12-22T23:59:07Z",
        "2026-12-22T23:59:07Z\0"sv,
        "2026-00-10T00:00:00Z",
        "2026-13-01T00:00:00Z",
        "2026-12-00T00:00:00Z",
        "2026-12-32T00:00:00Z",
        "2026-02-30T00:00:00Z",
        "2026-04-31T00:00:00Z",
        "2025-02-29T00:00:00Z",         // not a leap year
        "1900-02-29T00:00:00Z",         // centuries are not, unless divisible by 400
        "2026-12-22T24:00:00Z",
        "2026-12-22T23:60:00Z",
        "2026-12-22T23:59:60Z",
        "2026-12-22T-1:59:07Z",
        "2026-12-2aT23:59:07Z",
        "0000-01-01T00:00:00Z",         // beyond what the clock can hold
        "9999-12-31T23:59:59Z",
    };
    for (auto text : bad) {
        // The quotes make leading and trailing spaces visible in the failure message.
        SCOPED_TRACE(testing::Message() << '"' << text << '"');
        EXPECT_FALSE(UtcDate::ParseIsoUtc(text).has_value());
    }
}

TEST_F(UtcDateTest, PinnedNowIsWhatNowReturnsUntilReleased) {
    const auto pinned = At(2026y / 12 / 22, 23h + 59min + 7s);
    UtcDate::SetNowForTesting(pinned);
    EXPECT_EQ(UtcDate::Now(), pinned);
    // A second read shows that the pin is not used up and does not advance.
    EXPECT_EQ(UtcDate::Now(), pinned);

    UtcDate::SetNowForTesting(std::nullopt);
    auto real = UtcDate::Now();
    EXPECT_NE(real, pinned);
    // The two clocks are read at slightly different moments, so a difference of under a minute is
    // allowed in either direction.
    EXPECT_LT(abs(duration_cast<seconds>(real - system_clock::now())).count(), 60);
}

TEST_F(UtcDateTest, UnparsableStoredDateCountsAsNowWithOneWarning) {
    // With the clock pinned, the fallback value can be compared exactly.
    const auto pinned = At(2030y / 6 / 1, 8h);
    UtcDate::SetNowForTesting(pinned);

    LogCapture log;
    // The second argument is a label for the stored value; it must appear in the warning to say
    // which one was unreadable.
    EXPECT_EQ(UtcDate::ParseIsoUtcOrNow("not-a-date", "lives refill"), pinned);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("not-a-date"));
    EXPECT_TRUE(log.Contains("lives refill"));

    // A readable date is returned as stored and says nothing.
    log.Clear();
    EXPECT_EQ(UtcDate::ParseIsoUtcOrNow("2026-12-22T23:59:07Z", "lives refill"),
              At(2026y / 12 / 22, 23h + 59min + 7s));
    EXPECT_TRUE(log.lines().empty());

    // A huge corrupt value still makes one line of bounded length.
    std::string junk(10000, 'x');
    EXPECT_EQ(UtcDate::ParseIsoUtcOrNow(junk, "daily bonus"), pinned);
    // The log was empty before this call, so the one line is about the junk, with its 10000
    // characters cut to fit below 300.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_LT(log.lines()[0].size(), 300u);
}

}  // namespace
