/*
 * Exercises the engine's two clocks and the ISO 8601 text form of its dates: a monotonic clock
 * read as seconds in a double, and a wall clock whose time points are written and read as UTC.
 * Each clock has a process-wide override that a test can pin and release. Formatting is checked
 * against fixed text, the strict parser against formatted and handwritten text, and the fallback
 * parser against a pinned wall clock, so that "now" is a known value.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/clock.h"
#include "engine/core/log.h"

using namespace engine;
using namespace std::chrono;

namespace {

// sys_days turns the calendar date into whole days since 1970-01-01, and the time of day is added
// on top with no time zone involved. At(1970y / 1 / 1) is thus the same instant as a default
// TimePoint.
DateTime::TimePoint At(year_month_day date, seconds timeOfDay = seconds{0}) {
    return DateTime::TimePoint{sys_days{date}.time_since_epoch() + timeOfDay};
}

// Each test that pins a clock gets it back to the real one afterwards.
class ClockTest : public testing::Test {
protected:
    // Runs even when a failed ASSERT leaves the test body early, so a pin cannot leak into later
    // tests of the same process.
    void TearDown() override {
        DateTime::SetNowForTesting(std::nullopt);
        MonotonicClock::SetNowForTesting(std::nullopt);
    }
};

TEST_F(ClockTest, MonotonicClockCountsUpFromProcessStart) {
    double first = MonotonicClock::Now();
    EXPECT_GE(first, 0.0);
    double previous = first;
    for (int i = 0; i < 1000; ++i) {
        double now = MonotonicClock::Now();
        // Equal readings are allowed, since two calls can fall within one tick of the clock.
        ASSERT_GE(now, previous);
        previous = now;
    }
    // Counted from process start, not from some far epoch.
    EXPECT_LT(first, 24.0 * 3600.0);

    MonotonicClock::SetNowForTesting(12.5);
    EXPECT_EQ(MonotonicClock::Now(), 12.5);
    MonotonicClock::SetNowForTesting(std::nullopt);
    // A released clock must not have been shifted or restarted by the pin, so it is held against
    // the last real reading, not against 12.5.
    EXPECT_GE(MonotonicClock::Now(), previous);
}

TEST_F(ClockTest, FormatsWholeSecondsInUtc) {
    struct Case { DateTime::TimePoint time; const char* text; };
    // The seconds are floored: 500 ms before the epoch is -0.5 s, which floors to -1 s and so to
    // 23:59:59 of the day before. Truncation would give 0 and print the epoch itself.
    const Case cases[] = {
        {DateTime::TimePoint{}, "1970-01-01T00:00:00Z"},
        {At(2026y / 12 / 22, 23h + 59min + 7s), "2026-12-22T23:59:07Z"},
        {At(2026y / 12 / 22, 23h + 59min + 7s) + 999ms, "2026-12-22T23:59:07Z"},  // fraction dropped
        {At(2024y / 2 / 29, 12h), "2024-02-29T12:00:00Z"},
        {At(2000y / 1 / 1) - 1s, "1999-12-31T23:59:59Z"},
        // Before 1970 the fraction still goes toward the past, not toward zero.
        {DateTime::TimePoint{} - 500ms, "1969-12-31T23:59:59Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DateTime::FormatIsoUtc(c.time), c.text);
    }
}

TEST_F(ClockTest, ParseReadsBackWhatFormatWrote) {
    // Whole seconds only, because formatting drops the fraction and the exact comparison below
    // would then fail. Leap days and a date before 1970 are among them.
    const DateTime::TimePoint times[] = {
        DateTime::TimePoint{},          At(2026y / 12 / 22, 23h + 59min + 7s), At(2024y / 2 / 29, 1s),
        At(2000y / 2 / 29, 23h + 59min + 59s), At(2099y / 12 / 31, 23h + 59min + 59s), At(1999y / 1 / 1),
        At(1969y / 7 / 20, 20h + 17min),
    };
    for (auto time : times) {
        std::string text = DateTime::FormatIsoUtc(time);
        SCOPED_TRACE(text);
        auto parsed = DateTime::ParseIsoUtc(text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, time);
    }
}

TEST_F(ClockTest, ParseAcceptsFractionsAndTheZeroOffset) {
    const auto base = At(2026y / 12 / 22, 23h + 59min + 7s);
    struct Case { const char* text; DateTime::TimePoint time; };
    // Fraction digits count by their place, so ".5" is 500 ms and not 5 of some unit. Of the 13
    // digits in the longest case, the first nine are kept.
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
        auto parsed = DateTime::ParseIsoUtc(c.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(duration_cast<nanoseconds>(*parsed - c.time).count(), 0);
    }
}

TEST_F(ClockTest, ParseRejectsAnythingElse) {
    using namespace std::string_view_literals;
    // Views rather than C strings, because one entry has a NUL after its Z: the sv literal keeps
    // all 21 characters, whereas a C string would end at the Z and read as a valid date.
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
        // The quotes make leading and trailing spaces visible in a failure message.
        SCOPED_TRACE(testing::Message() << '"' << text << '"');
        EXPECT_FALSE(DateTime::ParseIsoUtc(text).has_value());
    }
}

TEST_F(ClockTest, PinnedNowIsWhatNowReturnsUntilReleased) {
    const auto pinned = At(2026y / 12 / 22, 23h + 59min + 7s);
    DateTime::SetNowForTesting(pinned);
    EXPECT_EQ(DateTime::Now(), pinned);
    // Read twice to show that a pinned clock stands still instead of running on from the pin.
    EXPECT_EQ(DateTime::Now(), pinned);

    DateTime::SetNowForTesting(std::nullopt);
    auto real = DateTime::Now();
    EXPECT_NE(real, pinned);
    // The two clocks are read one after the other, so they can differ a little; a minute leaves
    // room for a slow machine.
    EXPECT_LT(abs(duration_cast<seconds>(real - system_clock::now())).count(), 60);
}

TEST_F(ClockTest, UnparsableStoredDateCountsAsNowWithOneWarning) {
    const auto pinned = At(2030y / 6 / 1, 8h);
    DateTime::SetNowForTesting(pinned);

    LogCapture log;
    // The fallback goes through DateTime::Now(), so it returns the pin. The single warning must
    // carry both the bad text and the caller's label, which tells whoever reads the log which
    // stored date was lost.
    EXPECT_EQ(DateTime::ParseIsoUtcOrNow("not-a-date", "lives refill"), pinned);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("not-a-date"));
    EXPECT_TRUE(log.Contains("lives refill"));

    // A readable date is returned as stored and says nothing.
    log.Clear();
    // The pin is in 2030, so getting the 2026 date back shows that the stored value won over the
    // current time.
    EXPECT_EQ(DateTime::ParseIsoUtcOrNow("2026-12-22T23:59:07Z", "lives refill"),
              At(2026y / 12 / 22, 23h + 59min + 7s));
    EXPECT_TRUE(log.lines().empty());

    // A huge corrupt value still makes one line of bounded length.
    std::string junk(10000, 'x');
    EXPECT_EQ(DateTime::ParseIsoUtcOrNow(junk, "daily bonus"), pinned);
    ASSERT_EQ(log.lines().size(), 1u);
    // The input alone is 10000 characters, so a line under 300 means that the value was cut before
    // it was logged.
    EXPECT_LT(log.lines()[0].size(), 300u);
}

}  // namespace
