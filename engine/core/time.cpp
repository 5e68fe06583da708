/*
 * Answers clock reads from one shared state, picking frame or fixed-step values by its inFixedStep
 * flag at each call; only the time scale is written here.
 */
#include "engine/core/time.h"

#include <cmath>

#include "engine/core/log.h"

namespace engine {

float Time::deltaTime() { return state().inFixedStep ? kFixedDeltaTime : state().deltaTime; }
float Time::unscaledDeltaTime() { return state().inFixedStep ? kFixedDeltaTime : state().unscaledDeltaTime; }
float Time::time() {
    return static_cast<float>(state().inFixedStep ? state().fixedTime : state().scaledTime);
}
double Time::preciseTime() { return state().inFixedStep ? state().fixedTime : state().scaledTime; }
// Unlike time(), this does not switch clocks inside a fixed step.
float Time::unscaledTime() { return static_cast<float>(state().unscaledTime); }
float Time::fixedTime() { return static_cast<float>(state().fixedTime); }
float Time::timeScale() { return state().timeScale; }
int Time::frameCount() { return state().frameCount; }
float Time::realtimeSinceStartup() { return static_cast<float>(state().realtime); }
bool Time::inFixedTimeStep() { return state().inFixedStep; }

// The isfinite test is needed because NaN < 0 is false, so NaN would pass the range check alone; 0
// is accepted.
void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f) {
        Log::Warning("Time.timeScale {} refused: it must be a finite number >= 0", scale);
        return;
    }
    // The deltaTime already stored is not rescaled here.
    state().timeScale = scale;
}

}  // namespace engine
