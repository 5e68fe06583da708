#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/animation_curve.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/core/vector2.h"
#include "engine/serial/reflect.h"
#include "game/anim/wait_curve.h"

namespace game {

// The scale animations of an item's picture (its first child): the pop of the item under the
// finger and the shrink back, the bounce of a striped item put on the field and the squeeze of
// a field regeneration. Each drives the picture's local scale, one curve per axis, through
// curve waits run by the level controller, so a chain resolution that returns the item to the
// pool mid-pop does not leave the animation to a component that no longer runs. Once the item
// leaves the field the animation stops touching it and its completion is dropped: a reused
// item never inherits the pop of its previous life.
class AnimationItem : public engine::Behaviour {
public:
    // Slope of the ease at the ends the curves leave from and arrive at (value per second).
    static constexpr float kEaseTangent = 5.0f;
    static constexpr float kNoMatchesScale = 0.1f;

    // authored
    float scale = 1.2f;  // the popped scale
    float time = 0.2f;   // seconds of a pop, a shrink and each half of the no-matches squeeze
    engine::Ref<engine::Transform> childTransform;  // the picture; child 0 when left unset

    // lifecycle
    void Awake() override;
    void OnDisable() override;

    // From the current scale up to `scale` in `time` seconds.
    void Selected(std::function<void()> onFinished = {});
    // From the current scale back to 1 in `time` seconds.
    void DeSelected(std::function<void()> onFinished = {});
    // A new striped item bounces in: wider and taller (x 1.2, y 1.3) in 0.15 s, down to half
    // in 0.3 s, then to 1 in 0.1 s.
    void BonusAppear(std::function<void()> onFinished = {});
    // `onChange` at once (the item changes while it is small), then down to 0.1 and back to 1,
    // `time` seconds each.
    void NoMatches(std::function<void()> onChange);

private:
    // One leg of a sequence: where the scale goes from where it is, and how it leaves and
    // arrives (the tangent at the start and at the end).
    struct Leg {
        std::function<engine::Vector2(engine::Vector2)> target;
        float duration = 0.0f;
        float tangent = 0.0f;
    };

    static engine::AnimationCurve Curve(float from, float to, float duration, float tangent);
    static engine::Routine RunLegs(engine::Ref<AnimationItem> self, int life, std::vector<Leg> legs,
                                   std::function<void()> onFinished);

    void Play(std::vector<Leg> legs, std::function<void()> onFinished);
    // Starts one leg from the current scale; the wait ends when the leg has.
    std::shared_ptr<WaitCurve> StartLeg(const Leg& leg, std::function<void()> onFinished);
    // The level controller when there is one running, else the item itself.
    engine::Behaviour* Runner();
    engine::Vector2 CurrentScale() const;
    void ApplyScale(engine::Vector2 value);
    // Whether an animation begun in life `life` may still touch the item.
    bool Current(int life) const;

    // Counts the item's lives on the field: each return to the pool ends one.
    int life_ = 0;
};

}  // namespace game

REFLECT(game::AnimationItem, scale, time, childTransform)
