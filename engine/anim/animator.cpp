/*
 * Runs a state machine that picks which clips pose an object. Each Advance applies a pending Play,
 * moves the playheads, samples the pose, fires the clip events passed, updates the behaviours and
 * then takes or finishes at most one transition. Setters and queries first call EnsureReady, which
 * restarts the machine when the animator was enabled, rebound or given another controller. Events
 * and behaviours run foreign code that can do the same in mid-step, so the step checks a restart
 * counter, StillRunning and a self reference before it goes on.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {

enum BehaviourCall { kEnter, kUpdate, kExit };

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "Float";
        case AnimatorParameterType::Int:
            return "Int";
        case AnimatorParameterType::Bool:
            return "Bool";
        case AnimatorParameterType::Trigger:
            return "Trigger";
    }
    return "?";
}

// Below 1 on a looping state, the exit time is a fraction of every loop and opens the
// transition only in the step that passes it: conditions that come true later in the loop
// wait for the next pass. Otherwise it is a point the normalised time reaches once, after
// which the conditions are checked every step.
bool ExitTimeReached(float exitTime, double previous, double now, bool loop) {
    // On a looping state an exit time of 1.5 opens halfway through the second loop and stays open
    // from then on.
    if (!loop || exitTime >= 1.0f) return now >= exitTime;
    // The floors differ only in the step that crosses the exit point. With exit time 0.75, a step
    // from 1.7 to 1.8 compares floor(1.05) with floor(0.95) and opens, while the next one to 1.9
    // has 1 on both sides and does not.
    return std::floor(now - exitTime) > std::floor(previous - exitTime);
}

}  // namespace

// The system holds plain pointers, so the animator must leave its list before it goes; leaving
// twice does no harm.
Animator::~Animator() { AnimationSystem::Get().Remove(this); }

// Each enable starts over from the default state and default parameters, but the work waits until
// EnsureReady is next called.
void Animator::EngineEnable() {
    needsRestart_ = true;
    AnimationSystem::Get().Add(this);
}

void Animator::EngineDisable() { AnimationSystem::Get().Remove(this); }

// --- set-up -----------------------------------------------------------------------------------

void Animator::EnsureReady() {
    // Comparing the pointers catches a controller assigned since the last call. Callers come here
    // first, so a parameter set right after a swap is stored for the new controller and not wiped
    // by a later restart.
    if (needsRestart_ || bound_ != runtimeAnimatorController) Restart();
}

// Puts the animator back to the start of the assigned controller: parameters at their defaults, no
// transition, no pending Play. Behaviours are created again only when the controller differs from
// the one they were made for.
void Animator::Restart() {
    needsRestart_ = false;
    bound_ = runtimeAnimatorController;
    // Callers compare this count around callbacks. It also reveals a restart on the same
    // controller, which comparing controller pointers would miss.
    ++restarts_;
    inTransition_ = false;
    transitionElapsed_ = transitionDuration_ = 0.0f;
    pendingPlay_.reset();
    parameters_.clear();
    current_ = next_ = Playhead{};
    enterPending_ = false;
    mixer_.SetRoot(gameObject());
    mixer_.Rebind();
    const AnimatorController* c = bound_.get();
    if (!c || c->states.empty()) {
        RetireBehaviours();
        behavioursFor_ = nullptr;
        return;
    }
    // Values are stored in the controller's parameter order, so one index reaches both a
    // parameter's definition and its value.
    for (const auto& p : c->parameters) {
        ParameterValue v;
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
        parameters_.push_back(v);
    }
    // Behaviours live as long as the controller does: re-enabling keeps their state.
    if (behavioursFor_ != c) {
        behavioursFor_ = c;
        RetireBehaviours();
        // Every state gets a list, even an empty one, so the state index can be used directly.
        behaviours_.resize(c->states.size());
        for (size_t s = 0; s < c->states.size(); ++s)
            for (const auto& entry : c->states[s].behaviours) {
                // A behaviour that cannot be created is logged and left out; the state and its
                // other behaviours still work.
                auto made = StateMachineBehaviours::Create(entry, c->name);
                if (made)
                    behaviours_[s].push_back(std::move(made.value()));
                else
                    Log::Error("animator on '{}': state {}: {}", gameObject()->name(), c->states[s].name,
                               made.error().ToString());
            }
    }
    // An out-of-range default is pulled to the nearest state: 5 among three states becomes 2.
    current_.state = std::clamp(c->defaultState, 0, static_cast<int>(c->states.size()) - 1);
    // The enter call is left to Advance, so a setter or query that triggers a restart does not run
    // behaviours.
    enterPending_ = true;
}

// Only marks the animator. The restart happens at the next EnsureReady, and until then
// StillRunning is false, which ends a step in progress.
void Animator::Rebind() { needsRestart_ = true; }

const AnimatorState& Animator::StateAt(int index) const { return bound_->states[static_cast<size_t>(index)]; }

// The state's own speed times its speed parameter: speed 2 with the parameter at 0.5 plays at 1. A
// name the controller lacks leaves the multiplier at 1.
float Animator::StateSpeed(int state) const {
    const AnimatorState& s = StateAt(state);
    float multiplier = 1.0f;
    if (!s.speedParameter.empty()) {
        const int p = bound_->FindParameter(s.speedParameter);
        if (p >= 0) multiplier = parameters_[static_cast<size_t>(p)].f;
    }
    return s.speed * multiplier;
}

// The state decides whether to loop, and its clip only chooses between Loop and PingPong. A clip
// marked Loop therefore plays once in a state that does not loop.
ClipWrapMode Animator::StateWrap(int state) const {
    const AnimatorState& s = StateAt(state);
    if (!s.loop) return ClipWrapMode::Once;
    return s.clip && s.clip->wrapMode == ClipWrapMode::PingPong ? ClipWrapMode::PingPong : ClipWrapMode::Loop;
}

// --- parameters -------------------------------------------------------------------------------

Animator::ParameterValue* Animator::Parameter(std::string_view name, AnimatorParameterType type, const char* call) {
    // A missing name or a type mismatch is logged and gives null, on which the setters do nothing
    // and the getters return false or 0.
    EnsureReady();
    const int index = bound_ ? bound_->FindParameter(name) : -1;
    if (index < 0) {
        Log::Warning("Animator.{}: '{}' has no parameter '{}'", call, gameObject()->name(), name);
        return nullptr;
    }
    const AnimatorParameterType actual = bound_->parameters[static_cast<size_t>(index)].type;
    if (actual != type) {
        Log::Warning("Animator.{}: parameter '{}' on '{}' is a {}, not a {}", call, name, gameObject()->name(),
                     TypeName(actual), TypeName(type));
        return nullptr;
    }
    return &parameters_[static_cast<size_t>(index)];
}

// The trigger stays set until a transition that has it as a condition is taken, ResetTrigger
// clears it or the animator restarts.
void Animator::SetTrigger(std::string_view name) {
    if (auto* p = Parameter(name, AnimatorParameterType::Trigger, "SetTrigger")) p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* p = Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger")) p->b = false;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (auto* p = Parameter(name, AnimatorParameterType::Bool, "SetBool")) p->b = value;
}
// Not const, like the other getters, because looking up a parameter may first restart the
// animator.
bool Animator::GetBool(std::string_view name) {
    auto* p = Parameter(name, AnimatorParameterType::Bool, "GetBool");
    return p && p->b;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (auto* p = Parameter(name, AnimatorParameterType::Int, "SetInteger")) p->i = value;
}
int Animator::GetInteger(std::string_view name) {
    auto* p = Parameter(name, AnimatorParameterType::Int, "GetInteger");
    return p ? p->i : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (auto* p = Parameter(name, AnimatorParameterType::Float, "SetFloat")) p->f = value;
}
float Animator::GetFloat(std::string_view name) {
    auto* p = Parameter(name, AnimatorParameterType::Float, "GetFloat");
    return p ? p->f : 0.0f;
}

// --- state queries ----------------------------------------------------------------------------

AnimatorStateInfo Animator::InfoFor(const Playhead& p) const {
    AnimatorStateInfo info;
    if (!bound_ || p.state < 0) return info;
    const AnimatorState& s = StateAt(p.state);
    info.name = s.name;
    info.tag = s.tag;
    info.stateIndex = p.state;
    info.length = s.length();
    // Not wrapped: 3 seconds into a looping state of 2 seconds reads 1.5, so the whole part counts
    // finished loops.
    info.normalizedTime = static_cast<float>(p.time / info.length);
    info.speed = StateSpeed(p.state);
    info.loop = s.loop;
    return info;
}

// During a transition this is still the state being left; the destination becomes current when the
// transition finishes.
AnimatorStateInfo Animator::GetCurrentStateInfo(int) {
    EnsureReady();
    return InfoFor(current_);
}

AnimatorStateInfo Animator::GetNextStateInfo(int) {
    EnsureReady();
    return inTransition_ ? InfoFor(next_) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int) {
    EnsureReady();
    return inTransition_;
}

// Only records the request, and the next Advance applies it. A second Play before that replaces
// the first, while an unknown state name leaves an earlier request in place.
void Animator::Play(std::string_view stateName, int, float normalizedTime) {
    EnsureReady();
    const int index = bound_ ? bound_->FindState(stateName) : -1;
    if (index < 0) {
        Log::Warning("Animator.Play: '{}' has no state '{}'", gameObject()->name(), stateName);
        return;
    }
    pendingPlay_ = PendingPlay{index, normalizedTime};
}

void Animator::ApplyPlay() {
    // Copied and cleared before any behaviour runs, so a Play made from a callback is kept for the
    // next step.
    const PendingPlay play = *pendingPlay_;
    pendingPlay_.reset();
    if (inTransition_) {
        CallBehaviours(current_.state, kExit);
        current_ = next_;
        inTransition_ = false;
    }
    const bool keep = play.normalizedTime == kKeepTime;
    // Asking for the state already playing while keeping its time changes nothing: no exit, no
    // enter and no jump.
    if (keep && play.state == current_.state && !enterPending_) return;
    // A state whose enter call is still pending was never entered, so it gets no exit call either.
    if (!enterPending_) CallBehaviours(current_.state, kExit);
    enterPending_ = false;
    // A normalised time of 0.5 in a state of 2 seconds starts at 1 second.
    current_ = Playhead{play.state,
                        keep ? 0.0 : static_cast<double>(play.normalizedTime) * StateAt(play.state).length(), true};
    CallBehaviours(current_.state, kEnter);
}

// --- the step ---------------------------------------------------------------------------------

bool Animator::StillRunning() const { return !needsRestart_ && bound_ == runtimeAnimatorController; }

void Animator::RetireBehaviours() {
    // A behaviour may swap the controller from inside its own callback: it must outlive that call.
    if (behaviourCalls_ > 0)
        for (auto& list : behaviours_)
            for (auto& b : list) retired_.push_back(std::move(b));
    behaviours_.clear();
}

void Animator::CallBehaviours(int state, int which) {
    if (state < 0 || static_cast<size_t>(state) >= behaviours_.size() ||
        behaviours_[static_cast<size_t>(state)].empty())
        return;
    // Taken once before the loop, so the state's behaviours all receive the same values.
    const AnimatorStateInfo info = InfoFor(state == current_.state ? current_ : next_);
    // A restart can clear the list being walked, so the loop must stop before touching it again
    // when this count has changed.
    const uint64_t restarts = restarts_;
    // Counts nested calls, because a behaviour can cause other behaviours to be called. Retired
    // behaviours are released only when the outermost call ends, and the destructor makes that
    // happen on the early return as well.
    struct Calling {
        Animator& a;
        explicit Calling(Animator& animator) : a(animator) { ++a.behaviourCalls_; }
        ~Calling() {
            if (--a.behaviourCalls_ == 0) a.retired_.clear();
        }
    } calling(*this);
    for (auto& b : behaviours_[static_cast<size_t>(state)]) {
        const char* what = which == kEnter ? "OnStateEnter" : which == kExit ? "OnStateExit" : "OnStateUpdate";
        Runtime::SafeCall(this, what, [&] {
            if (which == kEnter)
                b->OnStateEnter(*this, info, 0);
            else if (which == kExit)
                b->OnStateExit(*this, info, 0);
            else
                b->OnStateUpdate(*this, info, 0);
        });
        if (restarts != restarts_) return;  // the behaviour gave the animator a new controller
    }
}

void Animator::Advance(float deltaTime) {
    EnsureReady();
    if (!bound_ || bound_->states.empty()) return;
    // Event handlers and behaviours may destroy this animator; the reference lets the step notice
    // and stop.
    Ref<Animator> self(this);

    // Comes before the pending enter call, so a Play made before the first step replaces the
    // default state without that state ever being entered.
    if (pendingPlay_) ApplyPlay();
    if (enterPending_) {
        enterPending_ = false;
        CallBehaviours(current_.state, kEnter);
    }
    if (!self || !StillRunning()) return;

    // 1. Time moves.
    const float step = deltaTime * speed;
    // Events and exit times depend on the stretch of time covered by this step, not only on where
    // it ends.
    const double previousTime = current_.time;
    const bool currentFresh = current_.fresh;
    current_.time += static_cast<double>(step * StateSpeed(current_.state));
    current_.fresh = false;
    double previousNext = 0.0;
    bool nextFresh = false;
    if (inTransition_) {
        previousNext = next_.time;
        nextFresh = next_.fresh;
        next_.time += static_cast<double>(step * StateSpeed(next_.state));
        next_.fresh = false;
        // The absolute value lets a blend progress when the animator plays backwards. The
        // animator's speed counts but the states' speeds do not: at speed 2, a transition of 0.3
        // seconds takes 0.15.
        transitionElapsed_ += std::fabs(step);
    }

    // 2. The pose at the new time, then the events passed on the way there.
    Sample();
    // Runs after Sample so that handlers see the new pose. False means the playheads may belong to
    // another run of the machine, so nothing more is done with them.
    if (!FireEvents(current_, previousTime, currentFresh) || !self) return;
    if (inTransition_ && (!FireEvents(next_, previousNext, nextFresh) || !self)) return;
    CallBehaviours(current_.state, kUpdate);
    // Both states are active during a blend. The flag is read again because a restart in the call
    // above clears it.
    if (inTransition_) CallBehaviours(next_.state, kUpdate);
    if (!self || !StillRunning()) return;

    // 3. At most one transition per step.
    if (inTransition_) {
        // The destination becomes the only state and is sampled at full weight. The next
        // transition is not looked for until the following step.
        if (transitionElapsed_ >= transitionDuration_) {
            FinishTransition();
            if (self && StillRunning()) Sample();
        }
        return;
    }
    const int taken = FindTransition(previousTime);
    if (taken >= 0) {
        // Sampling again makes an instant transition show the new state's pose in this same step.
        Take(taken);
        if (self && StillRunning()) Sample();
    }
}

// All conditions must hold. A transition without conditions passes, so its exit time alone can
// open it.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        const ParameterValue& v = parameters_[static_cast<size_t>(c.parameter)];
        // Int parameters are converted to float to compare with the threshold; If and IfNot read
        // the bool, which is also where triggers are kept.
        const bool isInt = bound_->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Int;
        const float value = isInt ? static_cast<float>(v.i) : v.f;
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                holds = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                holds = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                holds = value > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = value < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                holds = value == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                holds = value != c.threshold;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

// Returns the first transition that is ready, trying the any-state ones before the state's own and
// each group in its listed order, or -1. Advance does not call it during a blend, so a running
// transition is not interrupted from here.
int Animator::FindTransition(double previousTime) {
    const AnimatorState& state = StateAt(current_.state);
    const double length = state.length();
    auto ready = [&](int index) {
        const AnimatorTransition& t = bound_->transitions[static_cast<size_t>(index)];
        // Without this, an any-state transition whose condition stays true would restart its own
        // target again and again.
        if (t.from < 0 && !t.canTransitionToSelf && t.to == current_.state) return false;
        if (t.hasExitTime && !ExitTimeReached(t.exitTime, previousTime / length, current_.time / length, state.loop))
            return false;
        return ConditionsHold(t);
    };
    for (int index : bound_->anyStateTransitions)
        if (ready(index)) return index;
    for (int index : state.transitions)
        if (ready(index)) return index;
    return -1;
}

void Animator::Take(int transitionIndex) {
    const AnimatorTransition& t = bound_->transitions[static_cast<size_t>(transitionIndex)];
    // Only the triggers this transition tested are used up; others stay set. They are cleared
    // before the callbacks, so a trigger set again in OnStateEnter is not lost.
    for (const auto& c : t.conditions)
        if (bound_->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
            parameters_[static_cast<size_t>(c.parameter)].b = false;
    // The offset is a fraction of the destination's length: 0.25 of 2 seconds starts at 0.5
    // seconds.
    const Playhead destination{t.to, static_cast<double>(t.offset) * StateAt(t.to).length(), true};
    if (t.duration <= 0.0f) {
        const uint64_t restarts = restarts_;
        CallBehaviours(current_.state, kExit);
        // After a restart the destination index belongs to the previous run and must not overwrite
        // the new playhead.
        if (restarts != restarts_) return;
        current_ = destination;
        CallBehaviours(current_.state, kEnter);
        return;
    }
    next_ = destination;
    inTransition_ = true;
    transitionElapsed_ = 0.0f;
    transitionDuration_ = t.duration;
    // The destination is entered when the blend begins, while the source gets its exit call only
    // in FinishTransition, so the two overlap.
    CallBehaviours(next_.state, kEnter);
}

void Animator::FinishTransition() {
    const uint64_t restarts = restarts_;
    // Called while current_ is still the source, so its behaviours receive the source's state
    // info.
    CallBehaviours(current_.state, kExit);
    if (restarts != restarts_) return;
    current_ = next_;
    inTransition_ = false;
}

// Poses the object from the playheads without moving them, so Advance can call it a second time
// after a transition.
void Animator::Sample() {
    mixer_.SetRoot(gameObject());
    mixer_.Begin();
    auto add = [this](const Playhead& p, float weight) {
        const AnimatorState& s = StateAt(p.state);
        // A state without a clip contributes nothing to the mix.
        if (s.clip) mixer_.Add(*s.clip, s.clip->LocalTime(p.time, StateWrap(p.state)), weight);
    };
    // The weights add up to 1: 0.1 seconds into a transition of 0.4, the source has 0.75 and the
    // destination 0.25.
    if (inTransition_) {
        const float w =
            transitionDuration_ > 0 ? std::clamp(transitionElapsed_ / transitionDuration_, 0.0f, 1.0f) : 1.0f;
        add(current_, 1.0f - w);
        add(next_, w);
    } else {
        add(current_, 1.0f);
    }
    mixer_.Apply();
}

// Sends the events passed between from and the playhead's time. Returns false when a handler
// destroyed or restarted the animator or changed its controller, and the caller must then end the
// step.
bool Animator::FireEvents(const Playhead& p, double from, bool fresh) {
    const AnimatorState& s = StateAt(p.state);
    if (!s.clip || s.clip->events().empty()) return true;
    std::vector<int> passed;
    // Times go in unwrapped. In a looping clip of 2 seconds, a step from 1.9 to 2.1 crosses the
    // loop point, which the local times 1.9 and 0.1 would hide.
    s.clip->EventsPassed(from, p.time, fresh, StateWrap(p.state), passed);
    if (passed.empty()) return true;
    const std::shared_ptr<AnimationClip> clip = s.clip;  // a handler may drop the controller
    Ref<Animator> self(this);
    // StillRunning alone would miss a restart that a handler both requested and completed, for
    // example Rebind followed by a query.
    const uint64_t restarts = restarts_;
    for (int index : passed) {
        SendAnimationEvent(*gameObject(), clip->events()[static_cast<size_t>(index)]);
        if (!self || restarts != restarts_ || !StillRunning()) return false;
    }
    return true;
}

}  // namespace engine
