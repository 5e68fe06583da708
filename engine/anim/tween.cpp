/*
 * Implements the chained handles through which tweens and sequences are made, set up and
 * controlled. A handle holds only a slot and a generation; its calls look the node up in the
 * shared TweenRunner and do nothing when it is stale. MakeTween stores the end value as float
 * channels, while the start value is normally read later, when the runner first renders past the
 * delay. Sequence methods work out where a part belongs and leave the insertion to the runner.
 */
#include "engine/anim/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animated_property.h"
#include "engine/anim/tween_runner.h"
#include "engine/core/log.h"

namespace engine {
namespace {

TweenRunner& runner() { return TweenRunner::Get(); }

}  // namespace

// --- settings ---------------------------------------------------------------------------------

#define TWEEN_NODE_OR_RETURN                                  \
    TweenRunner::Node* n = runner().Find(slot_, generation_); \
    if (!n) return *this

Tween& Tween::SetDelay(float seconds) {
    TWEEN_NODE_OR_RETURN;
    // An infinite delay would never pass, so it counts as 0, as NaN and negative values do.
    n->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    TWEEN_NODE_OR_RETURN;
    n->loops = loops < 0 ? -1 : std::max(1, loops);
    if (n->parent && n->loops < 0) {
        Log::Warning("a tween inside a sequence cannot loop forever; it plays once");
        n->loops = 1;
    }
    n->loopType = type;
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    TWEEN_NODE_OR_RETURN;
    if (ease == Ease::Curve) {
        Log::Warning("SetEase(Ease::Curve) needs the curve: call SetEase(curve)");
        return *this;
    }
    n->ease = ease;
    n->overshoot = overshootOrAmplitude;
    n->period = period;
    // Apply prefers a curve whenever one is set, so a leftover one would hide the new ease.
    n->curve.reset();
    return *this;
}

Tween& Tween::SetEase(AnimationCurve curve) {
    TWEEN_NODE_OR_RETURN;
    n->ease = Ease::Curve;
    n->curve = std::make_shared<AnimationCurve>(std::move(curve));
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    TWEEN_NODE_OR_RETURN;
    n->unscaled = unscaledTime;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    TWEEN_NODE_OR_RETURN;
    if (n->started) return *this;  // the end was already fixed
    n->relative = relative;
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    TWEEN_NODE_OR_RETURN;
    n->hasTarget = target != nullptr;
    n->target.Reset(const_cast<Object*>(target));
    return *this;
}

// Reads the current value at once and swaps it with the end. With a current value of 2 and an end
// of 5 the tween runs from 5 to 2; if it was relative, from 7 to 2. Does nothing without a getter
// or after the start.
Tween& Tween::From() {
    TWEEN_NODE_OR_RETURN;
    if (n->started || n->from || n->sequence || !n->get) return *this;
    float current[4] = {};
    n->get(current);
    for (int c = 0; c < n->channels; ++c) {
        n->start[c] = n->relative ? current[c] + n->end[c] : n->end[c];
        n->end[c] = current[c];
    }
    // Makes Capture keep this start instead of reading the value again, which would undo the swap.
    // It also means SetRelative counts only when called before From.
    n->from = true;
    n->relative = false;
    if (n->set) n->set(n->start);
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    TWEEN_NODE_OR_RETURN;
    n->onStart = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    TWEEN_NODE_OR_RETURN;
    n->onUpdate = std::move(callback);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> callback) {
    TWEEN_NODE_OR_RETURN;
    n->onStepComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    TWEEN_NODE_OR_RETURN;
    n->onComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> callback) {
    TWEEN_NODE_OR_RETURN;
    n->onKill = std::move(callback);
    return *this;
}

#undef TWEEN_NODE_OR_RETURN

// --- control ----------------------------------------------------------------------------------

void Tween::Kill(bool complete) {
    // The runner's Kill takes a bare slot, so the generation must be checked here; otherwise an
    // old handle could kill a newer tween in the same slot.
    if (runner().Find(slot_, generation_)) runner().Kill(slot_, complete);
}

void Tween::Complete() {
    if (runner().Find(slot_, generation_)) runner().Complete(slot_);
}

void Tween::Pause() {
    if (auto* n = runner().Find(slot_, generation_)) n->paused = true;
}

void Tween::Play() {
    if (auto* n = runner().Find(slot_, generation_)) n->paused = false;
}

bool Tween::IsActive() const { return runner().Find(slot_, generation_) != nullptr; }

bool Tween::IsPlaying() const {
    const auto* n = runner().Find(slot_, generation_);
    return n && !n->paused;
}

bool Tween::IsComplete() const {
    if (const auto* n = runner().Find(slot_, generation_)) return n->completed;
    // Gone: completed if it was released right after completing and the slot is not reused.
    const auto* old = runner().Slot(slot_);
    // Release raises the generation by one and the next Create by one more. A handle of generation
    // 5 finds 6 while the slot is free, and 7 once it is reused, when the answer becomes false.
    return slot_ != 0 && old && old->generation == generation_ + 1 && old->endedComplete;
}

float Tween::Elapsed(bool includeLoops) const {
    const auto* n = runner().Find(slot_, generation_);
    if (!n) return 0.0f;
    // With a delay of 1, a duration of 2 and 3 loops, an elapsed time of 6 gives 5 seconds played,
    // and 1 within the current loop.
    const float played = std::min(std::max(0.0f, n->elapsed - n->delay), TweenRunner::LoopsDuration(*n));
    if (includeLoops || n->duration <= 0.0f) return played;
    // At the end of 3 loops of 2 seconds the remainder below would be 0; a completed tween reports
    // its full 2 seconds instead.
    if (n->completed) return n->duration;
    return played - std::floor(played / n->duration) * n->duration;
}

float Tween::Duration(bool includeLoops) const {
    const auto* n = runner().Find(slot_, generation_);
    if (!n) return 0.0f;
    if (!includeLoops) return n->duration;
    return n->loops < 0 ? -1.0f : TweenRunner::LoopsDuration(*n);
}

bool Tween::Completion::keepWaiting() const { return TweenRunner::Get().Find(slot, generation) != nullptr; }

// --- making -----------------------------------------------------------------------------------

namespace {

// A value tween over up to four float channels; returns its slot.
template <typename V>
uint32_t MakeTween(std::function<V()> getter, std::function<void(V)> setter, V endValue, float duration) {
    const uint32_t slot = runner().Create(false);
    TweenRunner::Node& n = *runner().Find(slot, runner().Slot(slot)->generation);
    // A negative, NaN or infinite duration becomes 0, which Render treats as the end of a loop.
    n.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    n.channels = ChannelCount(AnimatedProperty::KindOf<V>());
    AnimatedProperty::ToChannels(endValue, n.end);
    // An empty getter or setter leaves its wrapper empty too, and Capture or Apply then skips that
    // side.
    if (getter)
        n.get = [getter = std::move(getter)](float* channels) { AnimatedProperty::ToChannels(getter(), channels); };
    if (setter)
        n.set = [setter = std::move(setter)](const float* channels) {
            setter(AnimatedProperty::FromChannels<V>(channels));
        };
    return slot;
}

}  // namespace

Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration) {
    const uint32_t slot = MakeTween<float>(std::move(getter), std::move(setter), endValue, duration);
    return Tween(slot, runner().Slot(slot)->generation);
}

Tween Tween::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                float duration) {
    const uint32_t slot = MakeTween<Vector2>(std::move(getter), std::move(setter), endValue, duration);
    return Tween(slot, runner().Slot(slot)->generation);
}

Tween Tween::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                float duration) {
    const uint32_t slot = MakeTween<Vector3>(std::move(getter), std::move(setter), endValue, duration);
    return Tween(slot, runner().Slot(slot)->generation);
}

Tween Tween::To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration) {
    const uint32_t slot = MakeTween<Color>(std::move(getter), std::move(setter), endValue, duration);
    return Tween(slot, runner().Slot(slot)->generation);
}

int Tween::Kill(const Object* target, bool complete) { return runner().KillTarget(target, complete); }
int Tween::KillAll(bool complete) { return runner().KillAll(complete); }
bool Tween::IsTweening(const Object* target) { return runner().IsTweening(target); }
int Tween::TotalPlayingTweens() { return runner().PlayingCount(); }

// --- sequences --------------------------------------------------------------------------------

Sequence Sequence::Create() {
    const uint32_t slot = runner().Create(true);
    return Sequence(slot, runner().Slot(slot)->generation);
}

Sequence& Sequence::Append(Tween tween) {
    // The part starts at the present end. After a part of 0.5 s, appending one with a delay of 0.1
    // and a duration of 1 places it at 0.5 and moves the end to 1.6.
    if (auto* n = runner().Find(slot_, generation_))
        if (runner().Find(tween.slot_, tween.generation_)) runner().Adopt(slot_, tween.slot_, n->duration);
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    // Each tween added sets lastAt, and so does AppendInterval, but callbacks do not; a Join after
    // AppendCallback still starts with the last tween.
    if (auto* n = runner().Find(slot_, generation_))
        if (runner().Find(tween.slot_, tween.generation_)) runner().Adopt(slot_, tween.slot_, n->lastAt);
    return *this;
}

Sequence& Sequence::Insert(float atTime, Tween tween) {
    if (runner().Find(slot_, generation_) && runner().Find(tween.slot_, tween.generation_))
        runner().Adopt(slot_, tween.slot_, atTime);
    return *this;
}

Sequence& Sequence::Prepend(Tween tween) {
    auto* child = runner().Find(tween.slot_, tween.generation_);
    // A child that already has a parent is refused before Shift, since Adopt would reject it and
    // leave a gap at the front.
    if (!runner().Find(slot_, generation_) || !child || child->parent) return *this;
    // An endless child counts one loop, as Adopt will cut it to one. A delay of 0.2 and 2 loops of
    // 1 second move the existing parts back by 2.2.
    const float length = child->delay + (child->loops < 0 ? child->duration : TweenRunner::LoopsDuration(*child));
    runner().Shift(slot_, length);
    runner().Adopt(slot_, tween.slot_, 0.0f);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* n = runner().Find(slot_, generation_))
        if (seconds > 0) {
            // The pause becomes the last part: with an end of 2 and an interval of 0.5, a Join
            // next starts at 2 and an Append at 2.5.
            n->lastAt = n->duration;
            n->duration += seconds;
        }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (runner().Find(slot_, generation_)) runner().Shift(slot_, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    // Leaves the length as it is, so a tween appended next starts at the same time, after the
    // callback.
    if (auto* n = runner().Find(slot_, generation_)) runner().AddCallback(slot_, n->duration, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    if (runner().Find(slot_, generation_)) runner().AddCallback(slot_, atTime, std::move(callback));
    return *this;
}

}  // namespace engine
