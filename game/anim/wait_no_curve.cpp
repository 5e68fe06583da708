#include "game/anim/wait_no_curve.h"

#include "engine/core/game_object.h"

namespace game {

engine::AnimationCurve WaitNoCurve::Eased(float from, float to, float duration) {
    // Both keys with flat tangents; with no time to ease over, the value is the end value.
    if (duration > 0.0f) return engine::AnimationCurve::EaseInOut(0.0f, from, duration, to);
    return engine::AnimationCurve{{0.0f, to}};
}

std::shared_ptr<WaitNoCurve> WaitNoCurve::Start(engine::Behaviour* mono, engine::Vector2 v1, engine::Vector2 v2,
                                                float duration, WaitCurve::Update update) {
    std::shared_ptr<WaitNoCurve> wait(new WaitNoCurve());
    engine::AnimationCurve curveX = Eased(v1.x, v2.x, duration);
    engine::AnimationCurve curveY = Eased(v1.y, v2.y, duration);
    if (!mono || !mono->gameObject()->activeInHierarchy()) {
        // The inner wait jumps to the end on such a `mono`; this one ends with it.
        WaitCurve::Start(mono, std::move(curveX), std::move(curveY), std::move(update));
        wait->stopWait = false;
        wait->Finished();
        return wait;
    }
    mono->StartCoroutine(Run(wait, mono, std::move(curveX), std::move(curveY), std::move(update)));
    return wait;
}

engine::Routine WaitNoCurve::Run(std::shared_ptr<WaitNoCurve> self, engine::Behaviour* mono,
                                 engine::AnimationCurve curveX, engine::AnimationCurve curveY,
                                 WaitCurve::Update update) {
    // `mono` is read before the first wait only: the routine runs on it, so it is alive here.
    const std::shared_ptr<WaitCurve> curves = WaitCurve::Start(mono, std::move(curveX), std::move(curveY), std::move(update));
    co_await *curves;
    self->stopWait = false;
    self->Finished();
}

}  // namespace game
