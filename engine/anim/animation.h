#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/clip_mixer.h"
#include "engine/core/behaviour.h"
#include "engine/serial/reflect.h"

namespace engine {

// One named clip of an Animation component and how it is playing.
struct AnimationState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    // Per clip: 0 holds this clip where it is while the others play on; negative runs backwards.
    float speed = 1.0f;
    ClipWrapMode wrapMode = ClipWrapMode::Once;
    float time = 0.0f;  // seconds, not wrapped
    float weight = 0.0f;
    bool enabled = false;  // playing

    float length() const { return clip ? clip->length : 0.0f; }
    float normalizedTime() const { return length() > 0 ? time / length() : 0.0f; }
    void SetNormalizedTime(float t) { time = t * length(); }

private:
    friend class Animation;
    float targetWeight_ = 0.0f;
    float fadeRate_ = 0.0f;  // weight per second; 0: no fade running
    bool stopWhenFaded_ = false;
    bool fresh_ = true;  // events at its start time are still due
};

// The older, simpler way to play clips: a set of named clips, each with its own speed, time
// and weight, played one at a time (Play) or blended (Blend, CrossFade). Properties animated
// by several playing clips get their weighted mean. A clip in Once mode stops and rewinds when
// it reaches its end (its last frame stays on screen); ClampForever holds the last frame and
// keeps playing; Loop and PingPong go on. Events call methods by name on the object's
// components. Steps in the animation step on scaled time.
class Animation : public Behaviour {
public:
    // authored
    std::shared_ptr<AnimationClip> clip;  // the default clip; played on enable when playAutomatically
    std::vector<std::shared_ptr<AnimationClip>> clips;
    bool playAutomatically = true;

    ~Animation() override;

    // Plays the clip abruptly and stops every other one. A clip already playing keeps its
    // time. False (with a warning) when there is no clip of that name.
    bool Play();
    bool Play(std::string_view name);
    // Stopping rewinds.
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name);
    bool isPlaying();
    // Fades one clip's weight to targetWeight over fadeLength seconds, leaving the others be.
    void Blend(std::string_view name, float targetWeight = 1.0f, float fadeLength = 0.3f);
    // Fades one clip in and every other playing clip out (they stop when faded).
    void CrossFade(std::string_view name, float fadeLength = 0.3f);
    void Rewind();
    void Rewind(std::string_view name);
    // Writes the playing clips' current values without moving time.
    void Sample();

    // The state of a clip (null when there is none); states are made from `clip` and `clips`
    // on first use, so change those lists before that and use AddClip afterwards.
    AnimationState* GetState(std::string_view name);
    AnimationState* operator[](std::string_view name) { return GetState(name); }
    void AddClip(std::shared_ptr<AnimationClip> newClip, std::string name);
    void RemoveClip(std::string_view name);
    int GetClipCount();

    // One step of `deltaTime` seconds: what the animation step does every frame.
    void Advance(float deltaTime);

protected:
    void EngineEnable() override;
    void EngineDisable() override;

private:
    void EnsureStates();
    void SampleAll();
    static void Halt(AnimationState& state);

    std::vector<std::unique_ptr<AnimationState>> states_;
    bool statesBuilt_ = false;
    uint64_t generation_ = 0;  // bumps when states are removed
    ClipMixer mixer_;
};

}  // namespace engine

REFLECT(engine::Animation, clip, clips, playAutomatically)
