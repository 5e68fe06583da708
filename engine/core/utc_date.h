#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Wall-clock dates as they are stored across runs: UTC ISO-8601 texts such as
// "2026-12-22T23:59:07Z".
class UtcDate {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // The current UTC time, or the pinned one while a test has set it.
    static TimePoint Now();
    static void SetNowForTesting(std::optional<TimePoint> now);

    // Whole seconds, "YYYY-MM-DDTHH:MM:SSZ"; the fraction is dropped (rounded toward the past).
    static std::string FormatIsoUtc(TimePoint time);
    // Accepts "YYYY-MM-DDTHH:MM:SS", an optional fraction of one or more digits (kept to the
    // nanosecond), then "Z" or "+00:00"; nothing before or after. Impossible dates (Feb 30,
    // month 13, second 60) and times the clock cannot hold give nullopt.
    static std::optional<TimePoint> ParseIsoUtc(std::string_view text);
    // A stored date that cannot be read counts as now, with one warning naming the text and
    // what it was for (context, e.g. "lives refill"), so a corrupt save never blocks play.
    static TimePoint ParseIsoUtcOrNow(std::string_view text, std::string_view context);
};

}  // namespace engine
