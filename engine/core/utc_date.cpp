/*
 * Converts between system clock times and UTC text, and supplies the current time. Now prefers a
 * pinned value shared by the whole process behind a mutex. Parsing checks the layout first, then
 * the field ranges, the calendar and the clock's range, so the final conversion works on values
 * already known to fit. ParseIsoUtcOrNow adds the fallback: a warning, and then the same Now that
 * tests can pin.
 */
#include "engine/core/utc_date.h"

#include <fmt/format.h>

#include <cstdint>
#include <mutex>

#include "engine/core/log.h"

namespace engine {
namespace {

using std::chrono::system_clock;

struct PinnedNow {
    std::mutex mutex;
    std::optional<system_clock::time_point> now;
};

PinnedNow& pinned() {
    static PinnedNow p;
    return p;
}

// Reads exactly `count` decimal digits at `pos`; -1 if any is not a digit.
int Digits(std::string_view text, size_t pos, size_t count) {
    // There is no bounds check here; the caller must make sure that pos + count stays within the
    // text.
    int value = 0;
    for (size_t i = 0; i < count; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Long enough to recognise a bad date in the log, short enough that a corrupt file cannot
// flood it.
std::string_view Shortened(std::string_view text) { return text.substr(0, 80); }

}  // namespace

UtcDate::TimePoint UtcDate::Now() {
    {
        PinnedNow& p = pinned();
        std::lock_guard lock(p.mutex);
        if (p.now) return *p.now;
    }
    // Reached after the lock is released, since the real clock needs no guarding.
    return system_clock::now();
}

void UtcDate::SetNowForTesting(std::optional<TimePoint> now) {
    PinnedNow& p = pinned();
    std::lock_guard lock(p.mutex);
    p.now = now;
}

std::string UtcDate::FormatIsoUtc(TimePoint time) {
    using namespace std::chrono;
    // floor, unlike a cast, also rounds down before 1970: 1.5 s before the epoch becomes -2 s,
    // which lies in day -1 and prints as 23:59:58. It also keeps the time of day from going
    // negative.
    auto secs = floor<seconds>(time);
    auto day = floor<days>(secs);
    year_month_day ymd{day};
    hh_mm_ss hms{secs - day};
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", static_cast<int>(ymd.year()),
                       static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                       hms.hours().count(), hms.minutes().count(), hms.seconds().count());
}

std::optional<UtcDate::TimePoint> UtcDate::ParseIsoUtc(std::string_view text) {
    using namespace std::chrono;
    // Fixed layout up to the seconds: "YYYY-MM-DDTHH:MM:SS".
    if (text.size() < 20) return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    int y = Digits(text, 0, 4), mo = Digits(text, 5, 2), d = Digits(text, 8, 2);
    int h = Digits(text, 11, 2), mi = Digits(text, 14, 2), s = Digits(text, 17, 2);
    if (y < 0 || mo < 0 || d < 0 || h < 0 || mi < 0 || s < 0) return std::nullopt;
    if (h > 23 || mi > 59 || s > 59) return std::nullopt;
    year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    if (!ymd.ok()) return std::nullopt;

    // The first 19 characters are fixed, and the length check guarantees one more, so reading
    // text[19] is in range.
    size_t pos = 19;
    int64_t nanos = 0;
    if (text[pos] == '.') {
        ++pos;
        size_t first = pos;
        // The first digit is worth a tenth of a second in nanoseconds: ".25" adds 200,000,000 and
        // 50,000,000. After nine digits the scale is 0, so further digits add nothing.
        int64_t scale = 100'000'000;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // Digits past the nanosecond are accepted and dropped.
            nanos += (text[pos] - '0') * scale;
            scale /= 10;
            ++pos;
        }
        if (pos == first) return std::nullopt;
    }
    std::string_view zone = text.substr(pos);
    if (zone != "Z" && zone != "+00:00") return std::nullopt;

    // Widened to 64 bits before multiplying, as the day count times 86400 can exceed 32 bits.
    // 1970-01-02T01:00:01 gives 86400 + 3600 + 1 = 90001.
    int64_t total = static_cast<int64_t>(sys_days{ymd}.time_since_epoch().count()) * 86400 +
                    h * 3600 + mi * 60 + s;
    // system_clock holds only a few centuries around 1970 at nanosecond resolution; a date
    // outside that would overflow instead of failing.
    int64_t maxSeconds = duration_cast<seconds>(system_clock::duration::max()).count() - 1;
    // The second held back at either end leaves room for the fraction added below.
    int64_t minSeconds = duration_cast<seconds>(system_clock::duration::min()).count() + 1;
    if (total > maxSeconds || total < minSeconds) return std::nullopt;
    return TimePoint{duration_cast<system_clock::duration>(seconds{total}) +
                     duration_cast<system_clock::duration>(nanoseconds{nanos})};
}

UtcDate::TimePoint UtcDate::ParseIsoUtcOrNow(std::string_view text, std::string_view context) {
    if (auto parsed = ParseIsoUtc(text)) return *parsed;
    Log::Warning("{}: stored date \"{}\" is not a UTC time like 2026-12-22T23:59:07Z; counting it as now",
                 context, Shortened(text));
    return Now();
}

}  // namespace engine
