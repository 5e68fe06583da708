#pragma once
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/anim/clip_mixer.h"
#include "engine/anim/state_machine_behaviour.h"
#include "engine/core/behaviour.h"
#include "engine/serial/reflect.h"

namespace engine {

// A snapshot of one state of an animator. The names point into the controller and stay
// valid while the animator keeps that controller.
struct AnimatorStateInfo {
    std::string_view name;
    std::string_view tag;
    int stateIndex = -1;
    // Seconds of clip played / clip length: 0.5 halfway through the first pass, 2.25 a
    // quarter into the third loop. A non-looping state keeps counting past 1.
    float normalizedTime = 0.0f;
    float length = 0.0f;
    float speed = 1.0f;  // the state's speed times its speed parameter
    bool loop = false;

    bool IsName(std::string_view stateName) const { return stateIndex >= 0 && name == stateName; }
    bool IsTag(std::string_view stateTag) const { return stateIndex >= 0 && tag == stateTag; }
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

// Runs an AnimatorController on its object: one current state whose clip it samples onto the
// object and its children, parameters that drive the transitions, animation events, and the
// state-machine behaviours of the states. Steps once per frame in the animation step (6) on
// scaled time, or unscaled time when asked.
//
// Rules worth knowing:
// - Enabling the animator (or activating its object) starts over: default state at time 0,
//   parameters at their defaults. Parameters set while it is off are lost.
// - Play takes effect at the animator's next step, as does the default state's OnStateEnter.
// - One transition at most per step. A transition with a duration crossfades: both states
//   advance, fire events and are blended (weighted mean of the values both animate) and no
//   other transition can interrupt it; the source's OnStateExit runs when it ends, the
//   destination's OnStateEnter when it starts.
// - An event at exactly a state's start time fires on the state's first step.
class Animator : public Behaviour {
public:
    // Play's default: switch to the state from its start unless it is the current one.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    // authored
    std::shared_ptr<AnimatorController> runtimeAnimatorController;
    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    ~Animator() override;

    // Unknown names and type mismatches log a warning and change nothing.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name);
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name);

    // Switches to a state at the next step, at normalizedTime (kKeepTime: from the start, or no
    // change at all when it is already the current state). Ends any transition. The layer is
    // accepted for familiarity; there is one layer.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);

    AnimatorStateInfo GetCurrentStateInfo(int layer = 0);
    // The destination of the running transition; an info with stateIndex -1 when there is none.
    AnimatorStateInfo GetNextStateInfo(int layer = 0);
    bool IsInTransition(int layer = 0);

    // Looks the animated objects up again and restarts in the default state.
    void Rebind();

    // The first behaviour of type T on any state.
    template <typename T>
    T* GetBehaviour() {
        EnsureReady();
        for (auto& list : behaviours_)
            for (auto& b : list)
                if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }

    // One step of `deltaTime` seconds (before `speed`): what the animation step does every
    // frame. Usable by hand on an animator whose object is inactive.
    void Advance(float deltaTime);

protected:
    void EngineEnable() override;
    void EngineDisable() override;

private:
    struct ParameterValue {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Playhead {
        int state = -1;
        double time = 0.0;  // seconds into the state, not wrapped
        bool fresh = true;  // not stepped yet: events at its start time are still due
    };
    struct PendingPlay {
        int state;
        float normalizedTime;
    };

    void EnsureReady();
    void Restart();
    ParameterValue* Parameter(std::string_view name, AnimatorParameterType type, const char* call);
    const AnimatorState& StateAt(int index) const;
    float StateSpeed(int state) const;
    ClipWrapMode StateWrap(int state) const;
    AnimatorStateInfo InfoFor(const Playhead& p) const;
    void ApplyPlay();
    int FindTransition(double previousTime);
    bool ConditionsHold(const AnimatorTransition& t) const;
    void Take(int transitionIndex);
    void FinishTransition();
    void Sample();
    // False when the animator was destroyed, restarted or given another controller meanwhile.
    bool FireEvents(const Playhead& p, double from, bool fresh);
    bool StillRunning() const;
    void CallBehaviours(int state, int which);
    void RetireBehaviours();

    std::shared_ptr<AnimatorController> bound_;  // kept alive so a new controller never reuses its address
    const AnimatorController* behavioursFor_ = nullptr;
    bool needsRestart_ = true;
    bool enterPending_ = false;
    bool inTransition_ = false;
    float transitionElapsed_ = 0.0f;
    float transitionDuration_ = 0.0f;
    uint64_t restarts_ = 0;
    std::vector<ParameterValue> parameters_;
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;
    std::vector<std::unique_ptr<StateMachineBehaviour>> retired_;  // dropped while one of them ran
    int behaviourCalls_ = 0;
    Playhead current_;
    Playhead next_;
    std::optional<PendingPlay> pendingPlay_;
    ClipMixer mixer_;
};

}  // namespace engine

REFLECT_ENUM(engine::AnimatorUpdateMode, Normal, UnscaledTime)
REFLECT(engine::Animator, runtimeAnimatorController, speed, updateMode)
