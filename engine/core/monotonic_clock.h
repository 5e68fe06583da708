#pragma once
#include <optional>

namespace engine {

// Elapsed time for measures that must not jump when the user changes the system clock
// (life regeneration, timeouts). Only differences between two readings mean anything.
class MonotonicClock {
public:
    // Seconds since the process started.
    static double Now();
    // Tests pin the reading; nullopt returns to the real clock.
    static void SetNowForTesting(std::optional<double> seconds);
};

}  // namespace engine
