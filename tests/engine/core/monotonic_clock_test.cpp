/*
 * Checks that clock readings do not go backwards, count from process start, and can be pinned and
 * released.
 */
#include "engine/core/monotonic_clock.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(MonotonicClock, CountsUpFromProcessStartAndCanBePinned) {
    double first = MonotonicClock::Now();
    EXPECT_GE(first, 0.0);
    double previous = first;
    for (int i = 0; i < 1000; ++i) {
        double now = MonotonicClock::Now();
        ASSERT_GE(now, previous);
        previous = now;
    }
    // Counted from process start, not from some far epoch.
    EXPECT_LT(first, 24.0 * 3600.0);

    // The pinned value stays until nullopt releases it, so it must be released before real time is
    // read again.
    MonotonicClock::SetNowForTesting(12.5);
    EXPECT_EQ(MonotonicClock::Now(), 12.5);
    MonotonicClock::SetNowForTesting(std::nullopt);
    EXPECT_GE(MonotonicClock::Now(), previous);
}

}  // namespace
