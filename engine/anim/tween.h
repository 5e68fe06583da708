#pragma once
#include <cstdint>
#include <functional>

#include "engine/anim/animation_curve.h"
#include "engine/anim/ease.h"
#include "engine/core/color.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

namespace engine {

class Object;

enum class LoopType {
    Restart,      // every loop runs from the start value again
    Yoyo,         // odd loops run back from the end value
    Incremental,  // every loop continues from where the last one ended
};

// A handle to a running tween: a value moving from where it is to an end value over a
// duration, shaped by an ease, on the frame's animation step (6). Settings chain:
//
//   DOMove(transform, {3, 0, 0}, 0.5f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete([] { ... });
//
// Rules:
// - Scaled time (nothing moves under timeScale 0) unless SetUpdate(true).
// - The start value is read when the tween starts, after its delay; the default ease is
//   OutQuad. A tween made before the animation step of a frame advances in that frame; one made
//   inside the step (in a callback) advances from the next frame.
// - A tween with a target (every DO... shortcut; To() after SetTarget) is killed silently when
//   the target is destroyed: no callback of any kind runs after that.
// - OnComplete runs once, when the last loop ends; then the tween is gone. Kill() ends it
//   where it is (OnKill runs, OnComplete does not); Kill(true) jumps to the end first.
// - A handle is a weak reference: every call on a finished, killed or default-made tween does
//   nothing, and queries answer as for a dead tween.
// - A tween put into a Sequence is driven by the sequence from then on.
class Tween {
public:
    Tween() = default;

    // --- settings (chain them when the tween is made) ---
    Tween& SetDelay(float seconds);
    // loops -1 repeats forever (not inside a sequence); 0 counts as 1.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetEase(Ease ease, float overshootOrAmplitude = kDefaultOvershoot, float period = 0.0f);
    Tween& SetEase(AnimationCurve curve);
    // true: unscaled time, so it runs under timeScale 0 (pause menus).
    Tween& SetUpdate(bool unscaledTime);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // Ties the tween to an object: Kill(target) finds it, the object's destruction kills it.
    Tween& SetTarget(const Object* target);
    // Swaps the ends: jumps to the given value now and tweens back to the current one.
    Tween& From();
    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnStepComplete(std::function<void()> callback);  // after every loop
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);  // when it goes, by Kill or after completing

    // --- control ---
    void Kill(bool complete = false);
    // Jumps to the end (OnComplete runs); nothing for a tween that loops forever.
    void Complete();
    void Pause();
    void Play();

    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    // Seconds played, without the delay (all loops, or within the current one).
    float Elapsed(bool includeLoops = true) const;
    // One loop, or all of them (-1 when it loops forever).
    float Duration(bool includeLoops = true) const;

    // For routines: `co_await tween.WaitForCompletion();` resumes in the first frame's routine
    // step after the tween completed or was killed.
    struct Completion {
        uint32_t slot;
        uint32_t generation;
        bool keepWaiting() const;
    };
    Completion WaitForCompletion() const { return {slot_, generation_}; }

    // --- making and finding tweens ---
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue,
                    float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue,
                    float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration);

    // Every tween whose target is exactly `target`, top-level ones and ones inside sequences
    // (the DO... shortcuts target the transform or component they move, not its game object).
    // Returns how many were killed.
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object* target);
    static int TotalPlayingTweens();

    bool operator==(const Tween& o) const { return slot_ == o.slot_ && generation_ == o.generation_; }

protected:
    Tween(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}
    friend class TweenRunner;
    friend class Sequence;

    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

// Tweens and callbacks laid out on a time line and played as one tween: Append puts a tween
// after everything so far, Join runs it together with the last appended or joined one, Insert
// places it at a time. The parts run in time order; parts at the same time run in the order
// they were added, so the later one wins on a shared property. Loops replay the whole line
// (Yoyo plays it backwards on odd loops; Incremental counts as Restart).
class Sequence : public Tween {
public:
    Sequence() = default;
    static Sequence Create();

    Sequence& Append(Tween tween);
    Sequence& Join(Tween tween);
    Sequence& Insert(float atTime, Tween tween);
    Sequence& Prepend(Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atTime, std::function<void()> callback);

private:
    using Tween::Tween;
};

}  // namespace engine
