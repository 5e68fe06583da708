#include "engine/core/monotonic_clock.h"

#include <chrono>
#include <mutex>

namespace engine {
namespace {

using std::chrono::steady_clock;

steady_clock::time_point ProcessStart() {
    static const steady_clock::time_point start = steady_clock::now();
    return start;
}
// Takes the start reading while the program loads, so Now() counts from process start rather
// than from its first call.
[[maybe_unused]] const steady_clock::time_point kTakeStartEarly = ProcessStart();

struct PinnedReading {
    std::mutex mutex;
    std::optional<double> seconds;
};

PinnedReading& pinned() {
    static PinnedReading p;
    return p;
}

}  // namespace

double MonotonicClock::Now() {
    {
        PinnedReading& p = pinned();
        std::lock_guard lock(p.mutex);
        if (p.seconds) return *p.seconds;
    }
    return std::chrono::duration<double>(steady_clock::now() - ProcessStart()).count();
}

void MonotonicClock::SetNowForTesting(std::optional<double> seconds) {
    PinnedReading& p = pinned();
    std::lock_guard lock(p.mutex);
    p.seconds = seconds;
}

}  // namespace engine
