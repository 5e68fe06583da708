/*
 * Animates the x and y scale of a child transform through one or more timed legs. Each public
 * animation hands its legs to Play, which starts a single leg directly and runs several in
 * sequence through the RunLegs coroutine. StartLeg turns a leg into two curves, starting from the
 * scale at that moment. Every step and callback carries the life number it began with, and does
 * nothing once that life has ended.
 */
#include "game/selection/animation_item.h"

#include <utility>

#include "engine/core/game_object.h"
#include "game/core/level_manager.h"

namespace game {
namespace {

constexpr float kBonusWiden = 1.2f;
constexpr float kBonusHeighten = 1.3f;
constexpr float kBonusGrowSeconds = 0.15f;
constexpr float kBonusSquash = 0.5f;
constexpr float kBonusSquashSeconds = 0.3f;
constexpr float kBonusSettleSeconds = 0.1f;

engine::Vector2 Both(float value) { return {value, value}; }

}  // namespace

void AnimationItem::Awake() {
    if (!childTransform && transform()->childCount() > 0) childTransform = transform()->GetChild(0);
}

// Ends the current life: a curve begun in life 0 stays ignored after a disable and re-enable,
// because life_ is then 1 although the object is active again.
void AnimationItem::OnDisable() { ++life_; }

void AnimationItem::Selected(std::function<void()> onFinished) {
    Play({{[s = scale](engine::Vector2) { return Both(s); }, time, kEaseTangent}}, std::move(onFinished));
}

void AnimationItem::DeSelected(std::function<void()> onFinished) {
    Play({{[](engine::Vector2) { return Both(1.0f); }, time, -kEaseTangent}}, std::move(onFinished));
}

void AnimationItem::BonusAppear(std::function<void()> onFinished) {
    // Targets are relative to the scale at each leg's start: from (1, 1) the legs reach (1.2,
    // 1.3), then (0.6, 0.65), then (1, 1), in 0.55 seconds.
    Play({{[](engine::Vector2 c) { return engine::Vector2{c.x * kBonusWiden, c.y * kBonusHeighten}; },
           kBonusGrowSeconds, kEaseTangent},
          {[](engine::Vector2 c) { return c * kBonusSquash; }, kBonusSquashSeconds, -kEaseTangent},
          {[](engine::Vector2) { return Both(1.0f); }, kBonusSettleSeconds, 0.0f}},
         std::move(onFinished));
}

void AnimationItem::NoMatches(std::function<void()> onChange) {
    // Called before Play's checks, so the change happens even when the item is inactive and
    // nothing animates.
    if (onChange) onChange();
    Play({{[](engine::Vector2) { return Both(kNoMatchesScale); }, time, kEaseTangent},
          {[](engine::Vector2) { return Both(1.0f); }, time, -kEaseTangent}},
         {});
}

engine::AnimationCurve AnimationItem::Curve(float from, float to, float duration, float tangent) {
    // With no time to ease over, the value is the end value.
    if (duration <= 0.0f) return engine::AnimationCurve{{0.0f, to}};
    return engine::AnimationCurve{{0.0f, from, tangent, 0.0f}, {duration, to, 0.0f, tangent}};
}

void AnimationItem::Play(std::vector<Leg> legs, std::function<void()> onFinished) {
    // An item off the field is not animated; its next life starts from its enable.
    if (!gameObject()->activeInHierarchy()) return;
    if (!childTransform) {
        // Nothing to scale: the animation is over at once.
        if (onFinished) onFinished();
        return;
    }
    if (legs.size() == 1) {
        StartLeg(legs.front(), std::move(onFinished));
        return;
    }
    Runner()->StartCoroutine(RunLegs(engine::Ref<AnimationItem>(this), life_, std::move(legs), std::move(onFinished)));
}

engine::Routine AnimationItem::RunLegs(engine::Ref<AnimationItem> self, int life, std::vector<Leg> legs,
                                       std::function<void()> onFinished) {
    for (const Leg& leg : legs) {
        // Checked again after each wait, since the item may have been destroyed or disabled
        // meanwhile; the remaining legs and onFinished are then dropped.
        if (!self || !self->Current(life)) co_return;
        // No callback per leg; onFinished runs once, after the last.
        const std::shared_ptr<WaitCurve> wait = self->StartLeg(leg, {});
        co_await *wait;
    }
    if (self && self->Current(life) && onFinished) onFinished();
}

std::shared_ptr<WaitCurve> AnimationItem::StartLeg(const Leg& leg, std::function<void()> onFinished) {
    const engine::Vector2 from = CurrentScale();
    const engine::Vector2 to = leg.target(from);
    const engine::Ref<AnimationItem> self(this);
    const int life = life_;
    return WaitCurve::Start(
        Runner(), Curve(from.x, to.x, leg.duration, leg.tangent), Curve(from.y, to.y, leg.duration, leg.tangent),
        [self, life](engine::Vector2 value) {
            if (self && self->Current(life)) self->ApplyScale(value);
        },
        {}, {},
        [self, life, onFinished = std::move(onFinished)] {
            if (onFinished && self && self->Current(life)) onFinished();
        });
}

// Prefers the active level as coroutine host, with the item as fallback.
engine::Behaviour* AnimationItem::Runner() {
    LevelManager* level = LevelManager::THIS.get();
    if (level && level->gameObject()->activeInHierarchy()) return level;
    return this;
}

engine::Vector2 AnimationItem::CurrentScale() const {
    const engine::Vector3 s = childTransform->localScale();
    return {s.x, s.y};
}

void AnimationItem::ApplyScale(engine::Vector2 value) {
    // The z scale is kept, as the curves drive only x and y.
    const float z = childTransform->localScale().z;
    childTransform->SetLocalScale({value.x, value.y, z});
}

bool AnimationItem::Current(int life) const {
    return life == life_ && gameObject()->activeInHierarchy() && childTransform;
}

}  // namespace game
