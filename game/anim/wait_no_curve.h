#pragma once
#include <memory>

#include "engine/anim/animation_curve.h"
#include "engine/core/behaviour.h"
#include "engine/core/routine.h"
#include "engine/core/vector2.h"
#include "game/anim/curve_yield.h"
#include "game/anim/wait_curve.h"

namespace game {

// A curve wait from one value to another over a duration, each component easing in and out:
// value(t) = a + (b - a)(3s^2 - 2s^3) with s = t / duration. It runs a WaitCurve over curves
// it builds and ends the frame after that one does.
class WaitNoCurve : public CurveYield {
public:
    // Starts on `mono` at once and returns the wait. A duration of 0 or less goes straight to v2.
    static std::shared_ptr<WaitNoCurve> Start(engine::Behaviour* mono, engine::Vector2 v1, engine::Vector2 v2,
                                              float duration, WaitCurve::Update update);

private:
    WaitNoCurve() = default;

    static engine::AnimationCurve Eased(float from, float to, float duration);
    static engine::Routine Run(std::shared_ptr<WaitNoCurve> self, engine::Behaviour* mono, engine::AnimationCurve curveX,
                               engine::AnimationCurve curveY, WaitCurve::Update update);
};

}  // namespace game
