#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/result.h"
#include "engine/serial/read_context.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode {
    If,        // bool or trigger set
    IfNot,     // bool clear
    Greater,   // int or float above the threshold
    Less,      // int or float below it
    Equals,    // int equal to it
    NotEqual,  // int not equal to it
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    int parameter = -1;  // index into AnimatorController::parameters
    float threshold = 0.0f;
};

// From one state (or from any state) to another. With an exit time it waits until the source
// state's normalised time reaches exitTime; below 1 on a looping state that is the moment a
// loop passes that fraction (conditions that come true later wait for the next loop). The
// conditions must hold as well, and every trigger among them is consumed when it is taken.
struct AnimatorTransition {
    int from = -1;  // state index; -1 for an any-state transition
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;            // seconds of crossfade; 0 switches at once
    float offset = 0.0f;              // normalised time the destination starts at
    bool canTransitionToSelf = true;  // any-state transitions only
};

// A state-machine behaviour attached to a state, by the name it was registered under.
struct StateBehaviourEntry {
    std::string type;
    nlohmann::json fields;  // read into the behaviour when an animator makes its copy
};

struct AnimatorState {
    std::string name;
    std::string tag;
    std::shared_ptr<AnimationClip> clip;  // may be null: the state then lasts one second and animates nothing
    float speed = 1.0f;
    std::string speedParameter;  // a float parameter multiplying the speed, or ""
    bool loop = false;
    std::vector<StateBehaviourEntry> behaviours;
    std::vector<int> transitions;  // indices into AnimatorController::transitions, in order

    float length() const { return clip && clip->length > 0 ? clip->length : 1.0f; }
};

// The states, parameters and transitions an Animator runs, shared by every animator that uses
// it. Read from content by AnimatorControllerFromJson; may also be built in code.
class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<int> anyStateTransitions;  // checked before the current state's own, in order
    int defaultState = 0;

    int FindState(std::string_view stateName) const;
    int FindParameter(std::string_view parameterName) const;

    // Adds a transition and lists it with its source state (or the any state).
    AnimatorTransition& AddTransition(AnimatorTransition transition);
};

// A controller in content reads
//
//   {"type": "AnimatorController",
//    "parameters": [{"name": "Pop", "type": "Trigger"}, {"name": "Speed", "type": "Float", "default": 1}],
//    "defaultState": "Idle",                                    optional: the first state
//    "states": [{"name": "Idle", "clip": "Anim/idle" | {inline clip}, "speed": 1,
//                "speedParameter": "Speed", "loop": true, "tag": "",
//                "behaviours": ["PopSound", {"type": "Shake", "fields": {"amount": 2}}]}],
//    "transitions": [{"from": "Idle" | "Any", "to": "Pop",
//                     "conditions": [{"parameter": "Pop", "mode": "If"},
//                                    {"parameter": "Level", "mode": "Greater", "threshold": 2}],
//                     "exitTime": 0.9, "hasExitTime": true, "duration": 0.1, "offset": 0,
//                     "canTransitionToSelf": true}]}
//
// A parameter's "type" is Float, Int, Bool or Trigger. "loop" defaults to the clip's wrap mode
// (Loop or PingPong). Giving "exitTime" turns "hasExitTime" on unless it says false; the
// default exit time is 1 (the end of the clip). "duration" is in seconds (default 0: a plain
// switch). A condition's "mode" is If, IfNot, Greater, Less, Equals or NotEqual; If/IfNot
// need a bool or trigger, the others an int or float. Behaviours must be registered with
// StateMachineBehaviours before the controller is read. Clip paths load through `resolve`.
Result<std::shared_ptr<AnimatorController>> AnimatorControllerFromJson(const nlohmann::json& json,
                                                                       std::string_view file = {},
                                                                       std::string_view path = {},
                                                                       const ReadContext::AssetResolver& resolve = {});

}  // namespace engine
