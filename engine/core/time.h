#pragma once
#include <cstdint>

namespace engine {

// Engine-internal clock state, kept in double so long sessions do not drift.
struct TimeState {
    double scaledTime = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    double realtime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    int frameCount = 0;
    bool inFixedStep = false;
};

// Class-wide frame clock, as game code reads it. Inside a fixed step (and in routines resumed
// after one) `deltaTime` is the fixed step and `time` the fixed clock.
class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr int kMaxFixedStepsPerFrame = 8;

    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime() { return kFixedDeltaTime; }
    static float time();
    // `time` as the engine keeps it, in double: the difference of two readings is the same
    // however long the game has run, where two float readings lose precision as it grows.
    static double preciseTime();
    static float unscaledTime();
    static float fixedTime();
    static float timeScale();
    // Negative or non-finite scales are refused (kept at the old value) with a log line.
    static void SetTimeScale(float scale);
    static int frameCount();
    static float realtimeSinceStartup();
    static bool inFixedTimeStep();

    using State = TimeState;
    static State& state() { return state_; }

private:
    static inline State state_;
};

}  // namespace engine
