/*
 * Plays a component's named clips, each through its own state of time, speed and weight. The
 * states are built on first use from the authored clips, so the public methods reach EnsureStates
 * before they touch the list. Play, Blend and CrossFade only set up states; Advance does the work
 * of a step: it moves fades and times, writes the mixed pose, sends the events passed and last
 * halts the clips that ended. Enabling adds the component to AnimationSystem, and disabling or
 * destroying it takes it out.
 */
#include "engine/anim/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

Animation::~Animation() { AnimationSystem::Get().Remove(this); }

// Play keeps the time a clip already has, so the Rewind before it is what makes each enable start
// the default clip from 0.
void Animation::EngineEnable() {
    AnimationSystem::Get().Add(this);
    if (playAutomatically && clip) {
        Rewind(clip->name);
        Play(clip->name);
    }
}

void Animation::EngineDisable() { AnimationSystem::Get().Remove(this); }

void Animation::EnsureStates() {
    if (statesBuilt_) return;
    // Set before the clips are added: GetState and AddClip both call EnsureStates again and would
    // recurse without end.
    statesBuilt_ = true;
    auto add = [this](const std::shared_ptr<AnimationClip>& c) {
        // The first clip of a name wins. The default clip goes in first, so an entry of the same
        // name in `clips` is skipped.
        if (c && !GetState(c->name)) AddClip(c, c->name);
    };
    add(clip);
    for (const auto& c : clips) add(c);
}

AnimationState* Animation::GetState(std::string_view name) {
    EnsureStates();
    // States are held by unique_ptr, so a returned pointer survives later AddClip calls;
    // RemoveClip of that name ends it.
    for (auto& s : states_)
        if (s->name == name) return s.get();
    return nullptr;
}

void Animation::AddClip(std::shared_ptr<AnimationClip> newClip, std::string name) {
    if (!newClip) return;
    EnsureStates();  // a clip added by hand before first use must not hide the authored ones
    for (auto& s : states_)
        if (s->name == name) {
            // Replacing a clip keeps the state's time, weight, speed and enabled flag, so a
            // playing state carries on with the new clip.
            s->clip = std::move(newClip);
            s->wrapMode = s->clip->wrapMode;
            return;
        }
    auto state = std::make_unique<AnimationState>();
    state->name = std::move(name);
    // Read before the move on the next line, which leaves newClip null.
    state->wrapMode = newClip->wrapMode;
    state->clip = std::move(newClip);
    states_.push_back(std::move(state));
}

void Animation::RemoveClip(std::string_view name) {
    EnsureStates();
    // The new generation tells an Advance in progress that its raw state pointers may dangle.
    if (std::erase_if(states_, [&](const auto& s) { return s->name == name; }) > 0) ++generation_;
}

int Animation::GetClipCount() {
    EnsureStates();
    return static_cast<int>(states_.size());
}

// Back to the start with no weight and no fade; speed and wrap mode stay as set. fresh_ makes
// events at the start time due again on the next play.
void Animation::Halt(AnimationState& s) {
    s.enabled = false;
    s.time = 0.0f;
    s.weight = 0.0f;
    s.fadeRate_ = 0.0f;
    s.stopWhenFaded_ = false;
    s.fresh_ = true;
}

bool Animation::Play() {
    EnsureStates();
    if (clip) return Play(clip->name);
    if (!states_.empty()) return Play(states_.front()->name);
    Log::Warning("Animation.Play on '{}': there is no clip to play", gameObject()->name());
    return false;
}

bool Animation::Play(std::string_view name) {
    AnimationState* state = GetState(name);
    if (!state) {
        Log::Warning("Animation.Play on '{}': no clip named '{}'", gameObject()->name(), name);
        return false;
    }
    // The chosen state's time is left alone: a playing clip goes on from where it is, a halted one
    // starts at 0.
    for (auto& s : states_)
        if (s.get() != state) Halt(*s);
    state->enabled = true;
    state->weight = 1.0f;
    state->fadeRate_ = 0.0f;
    state->stopWhenFaded_ = false;
    return true;
}

void Animation::Stop() {
    EnsureStates();
    for (auto& s : states_) Halt(*s);
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = GetState(name)) Halt(*s);
}

bool Animation::IsPlaying(std::string_view name) {
    AnimationState* s = GetState(name);
    return s && s->enabled;
}

bool Animation::isPlaying() {
    EnsureStates();
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled; });
}

void Animation::Blend(std::string_view name, float targetWeight, float fadeLength) {
    AnimationState* s = GetState(name);
    if (!s) {
        Log::Warning("Animation.Blend on '{}': no clip named '{}'", gameObject()->name(), name);
        return;
    }
    s->enabled = true;
    s->targetWeight_ = targetWeight;
    // Cancels a fade-out begun by CrossFade. A clip blended to 0 this way stays enabled and its
    // time runs on.
    s->stopWhenFaded_ = false;
    if (fadeLength > 0) {
        // The rate comes from the distance left: from 0.25 to 0.75 over 0.5 s is 1 per second.
        s->fadeRate_ = std::fabs(targetWeight - s->weight) / fadeLength;
    } else {
        s->weight = targetWeight;
        s->fadeRate_ = 0.0f;
    }
}

void Animation::CrossFade(std::string_view name, float fadeLength) {
    AnimationState* target = GetState(name);
    if (!target) {
        Log::Warning("Animation.CrossFade on '{}': no clip named '{}'", gameObject()->name(), name);
        return;
    }
    for (auto& s : states_) {
        if (s.get() == target || !s->enabled) continue;
        if (fadeLength > 0) {
            s->targetWeight_ = 0.0f;
            // Each clip gets its own rate so that they reach 0 together: weights 1 and 0.5 over
            // 0.5 s fall by 2 and 1 per second.
            s->fadeRate_ = s->weight / fadeLength;
            s->stopWhenFaded_ = true;
        } else {
            Halt(*s);
        }
    }
    Blend(name, 1.0f, fadeLength);
}

void Animation::Rewind() {
    EnsureStates();
    for (auto& s : states_) {
        s->time = 0.0f;
        s->fresh_ = true;
    }
}

void Animation::Rewind(std::string_view name) {
    if (AnimationState* s = GetState(name)) {
        s->time = 0.0f;
        s->fresh_ = true;
    }
}

void Animation::Sample() {
    EnsureStates();
    SampleAll();
}

void Animation::SampleAll() {
    mixer_.SetRoot(gameObject());
    mixer_.Begin();
    // State time is not wrapped; LocalTime folds it into the clip for sampling only, while events
    // need the unwrapped value.
    for (auto& s : states_)
        if (s->enabled && s->clip) mixer_.Add(*s->clip, s->clip->LocalTime(s->time, s->wrapMode), s->weight);
    mixer_.Apply();
}

void Animation::Advance(float deltaTime) {
    EnsureStates();
    struct Step {
        AnimationState* state;
        float from;
        bool fresh;
        bool ends;
    };
    // What each state did in this step, noted before any handler runs and can change the states.
    std::vector<Step> steps;
    for (auto& ptr : states_) {
        AnimationState& s = *ptr;
        if (!s.enabled) continue;
        if (s.fadeRate_ > 0) {
            const float delta = s.fadeRate_ * deltaTime;
            // Clamping lands exactly on the target, which the equality test below relies on: 0.9
            // plus a delta of 0.2 towards 1 gives 1, not 1.1.
            s.weight = s.weight < s.targetWeight_ ? std::min(s.weight + delta, s.targetWeight_)
                                                  : std::max(s.weight - delta, s.targetWeight_);
            if (s.weight == s.targetWeight_) {
                s.fadeRate_ = 0.0f;
                if (s.stopWhenFaded_ && s.weight <= 0.0f) {
                    // A clip that has faded out leaves here, so it is neither sampled nor sends
                    // events in this step.
                    Halt(s);
                    continue;
                }
            }
        }
        const float from = s.time;
        s.time += deltaTime * s.speed;
        const bool fresh = s.fresh_;
        s.fresh_ = false;
        const float len = s.length();
        // Only Once clips end, at the length going forwards or at 0 going backwards; speed 0 never
        // ends. With length 2, a step from 1.95 to 2.05 ends the clip.
        const bool ends =
            s.wrapMode == ClipWrapMode::Once && (s.speed > 0 ? s.time >= len : s.speed < 0 && s.time <= 0);
        steps.push_back({&s, from, fresh, ends});
    }
    // Must come before the halts below, which reset time and weight: this writes the last frame of
    // an ending clip.
    SampleAll();

    // Lets the loop notice that a handler destroyed this component. It is tested before
    // generation_, which may not be read once the object is gone.
    Ref<Animation> self(this);
    const uint64_t generation = generation_;
    for (const Step& step : steps) {
        AnimationState& s = *step.state;
        if (!s.clip || s.clip->events().empty()) continue;
        std::vector<int> passed;
        if (s.speed >= 0) s.clip->EventsPassed(step.from, s.time, step.fresh, s.wrapMode, passed);
        // A handler may replace the clip with AddClip, which does not change the generation; the
        // indices belong to this clip, so it is kept alive here.
        const std::shared_ptr<AnimationClip> playing = s.clip;
        for (int index : passed) {
            SendAnimationEvent(*gameObject(), playing->events()[static_cast<size_t>(index)]);
            // A handler may remove clips or destroy the object: the step list is stale then.
            if (!self || generation != generation_) return;
        }
    }
    // Halting waits until the events are sent, so those at the very end of a clip still fire.
    for (const Step& step : steps)
        if (step.ends && step.state->enabled) Halt(*step.state);
}

}  // namespace engine
