/*
 * Keeps lists of the active directors, animators and Animation components and advances each of
 * them once per frame, then updates the tweens. Components add and remove themselves, possibly
 * from callbacks running inside the step, so the lists must survive changes while they are being
 * walked. A removal during the step leaves a null entry that is skipped and swept out after the
 * three passes, and an addition goes to the end.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/playable_director.h"
#include "engine/anim/tween_runner.h"
#include "engine/core/runtime.h"
#include "engine/core/system_order.h"
#include "engine/core/time.h"

namespace engine {

AnimationSystem& AnimationSystem::Get() {
    // Never destroyed: components unregister from their destructors, also at process exit.
    static AnimationSystem* system = new AnimationSystem();
    return *system;
}

AnimationSystem::AnimationSystem() = default;

void AnimationSystem::Install() { Runtime::Get().AddSystem(&Get()); }

int AnimationSystem::systemOrder() const { return system_order::kAnimation; }

// An item already listed is not added again, so it is never stepped twice in a frame.
template <typename T>
void AnimationSystem::Join(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <typename T>
void AnimationSystem::Leave(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    // Erasing while Run walks the list would move the next item into the current index, and it
    // would miss its step.
    if (running_ > 0)
        *it = nullptr;
    else
        list.erase(it);
}

void AnimationSystem::Add(Animator* animator) { Join(animators_, animator); }
void AnimationSystem::Remove(Animator* animator) { Leave(animators_, animator); }
void AnimationSystem::Add(Animation* animation) { Join(animations_, animation); }
void AnimationSystem::Remove(Animation* animation) { Leave(animations_, animation); }
void AnimationSystem::Add(PlayableDirector* director) { Join(directors_, director); }
void AnimationSystem::Remove(PlayableDirector* director) { Leave(directors_, director); }

template <typename T, typename F>
void AnimationSystem::Run(std::vector<T*>& list, F&& step) {
    // Fixed before the loop, so items appended to this list by a step wait for the next frame.
    const size_t count = list.size();
    // The list is indexed afresh each time because an append may reallocate it, and its size is
    // checked again because OnReset may clear it from within a step.
    for (size_t i = 0; i < count && i < list.size(); ++i)
        if (T* item = list[i]) Runtime::SafeCall(item, "the animation step", [&] { step(*item); });
}

void AnimationSystem::OnAnimate() {
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    // Stays raised across all three passes, because a step in one list may remove an entry from
    // another.
    ++running_;
    Run(directors_, [&](PlayableDirector& d) {
        // Manual directors stay listed but are not advanced here.
        if (d.timeUpdateMode == DirectorUpdateMode::Manual) return;
        d.Advance(d.timeUpdateMode == DirectorUpdateMode::UnscaledGameTime ? unscaled : scaled);
    });
    Run(animators_,
        [&](Animator& a) { a.Advance(a.updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled); });
    Run(animations_, [&](Animation& a) { a.Advance(scaled); });
    --running_;
    std::erase(directors_, nullptr);
    std::erase(animators_, nullptr);
    std::erase(animations_, nullptr);
    TweenRunner::Get().Update(scaled, unscaled);
}

void AnimationSystem::OnReset() {
    directors_.clear();
    animators_.clear();
    animations_.clear();
    TweenRunner::Get().Clear();
}

}  // namespace engine
