#include "game/anim/wait_curve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace game {

float WaitCurve::Animation::duration() const {
    return std::max(curveX.keys().back().time, curveY.keys().back().time);
}

std::shared_ptr<WaitCurve> WaitCurve::Start(engine::Behaviour* mono, engine::AnimationCurve curveX,
                                            engine::AnimationCurve curveY, Update update, StepCondition stepCondition,
                                            Callback stepCallback, Callback onFinished) {
    ASSERT(curveX.length() > 0 && curveY.length() > 0, "WaitCurve needs at least one key on each curve");
    ASSERT(update != nullptr, "WaitCurve needs an update to hand its values to");
    std::shared_ptr<WaitCurve> wait(new WaitCurve());
    Animation animation{std::move(curveX), std::move(curveY), std::move(update),
                        std::move(stepCondition), std::move(stepCallback), std::move(onFinished)};
    if (!mono || !mono->gameObject()->activeInHierarchy()) {
        engine::Log::Warning("WaitCurve: '{}' cannot run the animation; it jumps to its end",
                             mono ? mono->gameObject()->name() : std::string("no object"));
        const float end = animation.duration();
        animation.update({animation.curveX.Evaluate(end), animation.curveY.Evaluate(end)});
        wait->End(animation);
        return wait;
    }
    mono->StartCoroutine(Run(wait, std::move(animation)));
    return wait;
}

engine::Routine WaitCurve::Run(std::shared_ptr<WaitCurve> self, Animation animation) {
    const double startTime = engine::Time::preciseTime();
    const float duration = animation.duration();
    float elapsed = 0.0f;
    // The end is judged on the frame clock, the values on the summed frame durations. The
    // clock is read in double: float readings late in a long game would end the wait a frame
    // later than early on, whenever the frames sum to the duration within a float's step.
    while (static_cast<float>(engine::Time::preciseTime() - startTime) <= duration) {
        if (animation.stepCondition && self->lastStep == 0.0f && animation.stepCondition(elapsed)) {
            self->lastStep = elapsed;
            if (animation.stepCallback) animation.stepCallback();
        }
        elapsed += engine::Time::deltaTime();
        const float x = animation.curveX.Evaluate(elapsed);
        const float y = animation.curveY.Evaluate(elapsed);
        if (!std::isnan(elapsed) && !std::isnan(x) && !std::isnan(y)) animation.update({x, y});
        co_await engine::WaitForEndOfFrame{};
    }
    self->End(animation);
}

void WaitCurve::End(const Animation& animation) {
    stopWait = false;
    if (animation.onFinished) animation.onFinished();
    Finished();
}

}  // namespace game
