#pragma once
#include <functional>
#include <memory>

#include "engine/anim/animation_curve.h"
#include "engine/core/behaviour.h"
#include "engine/core/routine.h"
#include "engine/core/vector2.h"
#include "game/anim/curve_yield.h"

namespace game {

// Drives a 2D value along two curves, x and y, once per frame at the end of the frame, and
// ends when the frame clock has passed the later of the two curves' last keys. Each frame runs
// in this order: the step condition, the advance of the elapsed time by the frame's duration,
// the update with the curves' values there, then the wait for the end of the frame. So the
// first update is one frame's duration in, never at 0, and the last one usually lands at or
// just past the end, where both curves hold their last key values.
class WaitCurve : public CurveYield {
public:
    using Update = std::function<void(engine::Vector2)>;
    using StepCondition = std::function<bool(float)>;
    using Callback = std::function<void()>;

    // The elapsed time at which the step callback ran; 0 while it has not.
    float lastStep = 0.0f;

    // Starts the animation on `mono` (callers pass the level controller, so the animation
    // does not stop with the object it animates) and returns the wait. `update` is required
    // and each curve needs a key. `stepCallback` runs on the first frame whose elapsed time,
    // before that frame's advance, satisfies `stepCondition`; `onFinished` runs at the end,
    // before OnFinished. On a `mono` that cannot run routines (inactive) the animation jumps
    // to its end values at once, so no one waits for it forever.
    static std::shared_ptr<WaitCurve> Start(engine::Behaviour* mono, engine::AnimationCurve curveX,
                                            engine::AnimationCurve curveY, Update update,
                                            StepCondition stepCondition = {}, Callback stepCallback = {},
                                            Callback onFinished = {});

private:
    WaitCurve() = default;

    struct Animation {
        engine::AnimationCurve curveX;
        engine::AnimationCurve curveY;
        Update update;
        StepCondition stepCondition;
        Callback stepCallback;
        Callback onFinished;
        float duration() const;
    };

    static engine::Routine Run(std::shared_ptr<WaitCurve> self, Animation animation);
    void End(const Animation& animation);
};

}  // namespace game
