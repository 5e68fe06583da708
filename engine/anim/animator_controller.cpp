/*
 * Builds an animator controller out of a JSON document, checking it as it reads, and offers the
 * lookups by name that the reading itself relies on. The order of the passes matters: parameters
 * come first, then states, then transitions, because a state may name a speed parameter and a
 * transition names both states and parameters. Those names become indices for transitions and
 * their conditions, while a state keeps its speed parameter as text. The first problem ends the
 * load and its error is handed up through each reader, so the caller gets either a complete
 * controller or an error, not a half-filled one.
 */
#include "engine/anim/animator_controller.h"

#include <fmt/format.h>

#include <optional>

#include "engine/anim/anim_json.h"
#include "engine/anim/state_machine_behaviour.h"

namespace engine {
namespace {

using nlohmann::json;

// The match is exact and case-sensitive, so "float" gives nullopt; the caller turns that into an
// error at the parameter's type.
std::optional<AnimatorParameterType> ParameterTypeFromName(std::string_view name) {
    if (name == "Float") return AnimatorParameterType::Float;
    if (name == "Int") return AnimatorParameterType::Int;
    if (name == "Bool") return AnimatorParameterType::Bool;
    if (name == "Trigger") return AnimatorParameterType::Trigger;
    return std::nullopt;
}

// Translates the spelling alone. Whether the mode suits the parameter's type is decided in
// ReadConditions, which knows both.
std::optional<AnimatorConditionMode> ConditionModeFromName(std::string_view name) {
    if (name == "If") return AnimatorConditionMode::If;
    if (name == "IfNot") return AnimatorConditionMode::IfNot;
    if (name == "Greater") return AnimatorConditionMode::Greater;
    if (name == "Less") return AnimatorConditionMode::Less;
    if (name == "Equals") return AnimatorConditionMode::Equals;
    if (name == "NotEqual") return AnimatorConditionMode::NotEqual;
    return std::nullopt;
}

// Bool and Trigger share defaultBool and are tested with If-style modes, whereas Float and Int are
// compared with a threshold.
bool IsFlag(AnimatorParameterType t) { return t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger; }

// Appends parameters in file order, so a parameter's position in the list is the index that
// conditions store later. Reordering the list after transitions are read would make those indices
// point at the wrong parameters.
Status ReadParameters(const detail::AnimJson& in, const json& j, AnimatorController& c) {
    auto list = in.Array(j, "", "parameters");
    if (!list) return list.error();
    for (size_t i = 0; i < list.value()->size(); ++i) {
        const json& entry = (*list.value())[i];
        const std::string where = fmt::format("/parameters/{}", i);
        if (Status s = in.Keys(entry, where, {"name", "type", "default"}, "a parameter"); !s) return s;
        AnimatorParameter p;
        auto name = in.RequiredString(entry, where, "name");
        if (!name) return name.error();
        // The controller holds just the entries already accepted, since each one is appended at
        // the end of its pass. A hit is therefore a true duplicate and not the entry itself.
        if (c.FindParameter(name.value()) >= 0)
            return in.Fail(where + "/name", "a parameter of this name comes earlier");
        p.name = name.value();
        auto typeName = in.RequiredString(entry, where, "type");
        if (!typeName) return typeName.error();
        auto type = ParameterTypeFromName(typeName.value());
        if (!type) return in.Fail(where + "/type", "a parameter type is Float, Int, Bool or Trigger");
        p.type = *type;
        // The type has to be settled before the default is read, because it decides which JSON
        // kind is accepted and which field receives it. The other default fields keep their
        // initial values.
        switch (p.type) {
            case AnimatorParameterType::Float: {
                auto v = in.Float(entry, where, "default", 0.0f);
                if (!v) return v.error();
                p.defaultFloat = v.value();
                break;
            }
            case AnimatorParameterType::Int: {
                auto v = in.Int(entry, where, "default", 0);
                if (!v) return v.error();
                p.defaultInt = v.value();
                break;
            }
            case AnimatorParameterType::Bool:
            case AnimatorParameterType::Trigger: {
                auto v = in.Bool(entry, where, "default", false);
                if (!v) return v.error();
                p.defaultBool = v.value();
                break;
            }
        }
        c.parameters.push_back(std::move(p));
    }
    return Ok{};
}

// Fills the state's behaviours in file order. An entry is either a bare string, which is the type
// with no fields given, or an object with a type and optional fields.
Status ReadBehaviours(const detail::AnimJson& in, const json& entry, const std::string& where, AnimatorState& state) {
    auto list = in.Array(entry, where, "behaviours");
    if (!list) return list.error();
    for (size_t b = 0; b < list.value()->size(); ++b) {
        const json& item = (*list.value())[b];
        const std::string bw = fmt::format("{}/behaviours/{}", where, b);
        StateBehaviourEntry behaviour;
        if (item.is_string()) {
            behaviour.type = item.get<std::string>();
        } else {
            if (Status s = in.Keys(item, bw, {"type", "fields"}, "a state behaviour"); !s) return s;
            auto type = in.RequiredString(item, bw, "type");
            if (!type) return type.error();
            behaviour.type = type.value();
            if (auto f = item.find("fields"); f != item.end()) behaviour.fields = *f;
        }
        // Made once here so a misspelt type or field fails the load, not the first play.
        auto trial = StateMachineBehaviours::Create(behaviour, in.file(), in.Path(bw));
        // The trial object is dropped when this pass of the loop ends; what the state keeps is the
        // description, from which instances can be made later. Creating one here means a
        // behaviour's construction also runs at load time.
        if (!trial) return trial.error();
        state.behaviours.push_back(std::move(behaviour));
    }
    return Ok{};
}

// Requires the parameters to be in the controller already, because a speed parameter is looked up
// while its state is read. State order fixes the indices used by transitions and the default
// state.
Status ReadStates(const detail::AnimJson& in, const json& j, AnimatorController& c) {
    auto list = in.Array(j, "", "states");
    if (!list) return list.error();
    // The caller relies on this check: it takes the first state's name as the fallback default
    // state, which would be invalid on an empty list.
    if (list.value()->empty()) return in.Fail("/states", "a controller needs at least one state");
    for (size_t i = 0; i < list.value()->size(); ++i) {
        const json& entry = (*list.value())[i];
        const std::string where = fmt::format("/states/{}", i);
        if (Status s = in.Keys(entry, where, {"name", "clip", "speed", "speedParameter", "loop", "tag", "behaviours"},
                               "a state");
            !s)
            return s;
        AnimatorState state;
        auto name = in.RequiredString(entry, where, "name");
        if (!name) return name.error();
        if (c.FindState(name.value()) >= 0) return in.Fail(where + "/name", "a state of this name comes earlier");
        state.name = name.value();
        // A missing clip and an explicit null mean the same: the state is kept with no clip, and
        // its loop setting then defaults to false.
        if (auto clip = entry.find("clip"); clip != entry.end() && !clip->is_null()) {
            auto loaded = in.Clip(*clip, where + "/clip");
            if (!loaded) return loaded.error();
            state.clip = loaded.value();
        }
        auto speed = in.Float(entry, where, "speed", 1.0f);
        if (!speed) return speed.error();
        state.speed = speed.value();
        auto speedParameter = in.String(entry, where, "speedParameter", "");
        if (!speedParameter) return speedParameter.error();
        if (!speedParameter.value().empty()) {
            // The negative check must come first, as it guards the index into the parameters. An
            // empty name skips the whole test and means no speed parameter.
            const int p = c.FindParameter(speedParameter.value());
            if (p < 0 || c.parameters[static_cast<size_t>(p)].type != AnimatorParameterType::Float)
                return in.Fail(where + "/speedParameter", "must name a Float parameter");
        }
        state.speedParameter = speedParameter.value();
        // An explicit loop value overrides the clip's own setting. Testing the clip pointer first
        // keeps a state without a clip from dereferencing null.
        auto loop = in.Bool(entry, where, "loop", state.clip && state.clip->isLooping());
        if (!loop) return loop.error();
        state.loop = loop.value();
        auto tag = in.String(entry, where, "tag", "");
        if (!tag) return tag.error();
        state.tag = tag.value();
        if (Status s = ReadBehaviours(in, entry, where, state); !s) return s;
        c.states.push_back(std::move(state));
    }
    return Ok{};
}

// Adds the conditions to a transition that is not yet in the controller, so a failure here leaves
// no partial transition behind.
Status ReadConditions(const detail::AnimJson& in, const json& entry, const std::string& where,
                      const AnimatorController& c, AnimatorTransition& t) {
    auto list = in.Array(entry, where, "conditions");
    if (!list) return list.error();
    for (size_t k = 0; k < list.value()->size(); ++k) {
        const json& item = (*list.value())[k];
        const std::string cw = fmt::format("{}/conditions/{}", where, k);
        if (Status s = in.Keys(item, cw, {"parameter", "mode", "threshold"}, "a condition"); !s) return s;
        AnimatorCondition cond;
        auto parameter = in.RequiredString(item, cw, "parameter");
        if (!parameter) return parameter.error();
        // Stored as an index: a condition on the third parameter of the file holds 2.
        cond.parameter = c.FindParameter(parameter.value());
        if (cond.parameter < 0)
            return in.Fail(cw + "/parameter", fmt::format("no parameter \"{}\"", parameter.value()));
        const AnimatorParameterType type = c.parameters[static_cast<size_t>(cond.parameter)].type;
        auto modeName = in.String(item, cw, "mode", "If");
        if (!modeName) return modeName.error();
        auto mode = ConditionModeFromName(modeName.value());
        if (!mode) return in.Fail(cw + "/mode", "a condition mode is If, IfNot, Greater, Less, Equals or NotEqual");
        cond.mode = *mode;
        const bool flagMode = cond.mode == AnimatorConditionMode::If || cond.mode == AnimatorConditionMode::IfNot;
        // The first test pairs If and IfNot with Bool and Trigger, and the four comparisons with
        // Float and Int. The other two remove IfNot for triggers and exact equality for floats.
        // For example, Equals on an Int passes all three tests, Equals on a Float passes the first
        // and fails the last, and If on an Int fails at once because flagMode is true and IsFlag
        // is false.
        if (flagMode != IsFlag(type) ||
            (type == AnimatorParameterType::Trigger && cond.mode == AnimatorConditionMode::IfNot) ||
            (type == AnimatorParameterType::Float &&
             (cond.mode == AnimatorConditionMode::Equals || cond.mode == AnimatorConditionMode::NotEqual)))
            return in.Fail(cw + "/mode", fmt::format("mode {} does not apply to parameter \"{}\"", modeName.value(),
                                                     parameter.value()));
        // Read for flag modes too, so a threshold of the wrong kind can fail the load even beside
        // an If condition.
        auto threshold = in.Float(item, cw, "threshold", 0.0f);
        if (!threshold) return threshold.error();
        cond.threshold = threshold.value();
        t.conditions.push_back(cond);
    }
    return Ok{};
}

// Needs the finished state and parameter lists, and turns each name into an index. Each transition
// is fully checked before it is added.
Status ReadTransitions(const detail::AnimJson& in, const json& j, AnimatorController& c) {
    auto list = in.Array(j, "", "transitions");
    if (!list) return list.error();
    for (size_t i = 0; i < list.value()->size(); ++i) {
        const json& entry = (*list.value())[i];
        const std::string where = fmt::format("/transitions/{}", i);
        if (Status s = in.Keys(
                entry, where,
                {"from", "to", "conditions", "exitTime", "hasExitTime", "duration", "offset", "canTransitionToSelf"},
                "a transition");
            !s)
            return s;
        AnimatorTransition t;
        auto from = in.RequiredString(entry, where, "from");
        if (!from) return from.error();
        // Tested before the state lookup, so as a source the word "Any" means every state even if
        // a state has that name. As a destination it gets no special treatment and must be a real
        // state.
        if (from.value() == "Any") {
            t.from = -1;
        } else {
            t.from = c.FindState(from.value());
            if (t.from < 0) return in.Fail(where + "/from", fmt::format("no state \"{}\" (or \"Any\")", from.value()));
        }
        auto to = in.RequiredString(entry, where, "to");
        if (!to) return to.error();
        t.to = c.FindState(to.value());
        if (t.to < 0) return in.Fail(where + "/to", fmt::format("no state \"{}\"", to.value()));
        if (Status s = ReadConditions(in, entry, where, c, t); !s) return s;
        auto exitTime = in.Float(entry, where, "exitTime", 1.0f);
        if (!exitTime) return exitTime.error();
        if (exitTime.value() < 0) return in.Fail(where + "/exitTime", "must not be negative");
        t.exitTime = exitTime.value();
        // Writing exitTime is enough to switch it on: an entry with exitTime 0.9 and no
        // hasExitTime gets true. Adding hasExitTime false keeps 0.9 stored but turned off, and an
        // entry with neither gets 1.0 and false.
        auto hasExitTime = in.Bool(entry, where, "hasExitTime", entry.contains("exitTime"));
        if (!hasExitTime) return hasExitTime.error();
        t.hasExitTime = hasExitTime.value();
        // Must follow both ReadConditions and the exit time. With neither of them, nothing would
        // say when the transition is due.
        if (!t.hasExitTime && t.conditions.empty())
            return in.Fail(where, "a transition without exit time needs at least one condition");
        auto duration = in.Float(entry, where, "duration", 0.0f);
        if (!duration) return duration.error();
        if (duration.value() < 0) return in.Fail(where + "/duration", "must not be negative");
        t.duration = duration.value();
        // Unlike exitTime and duration, a negative offset is accepted here.
        auto offset = in.Float(entry, where, "offset", 0.0f);
        if (!offset) return offset.error();
        t.offset = offset.value();
        auto self = in.Bool(entry, where, "canTransitionToSelf", true);
        if (!self) return self.error();
        t.canTransitionToSelf = self.value();
        c.AddTransition(std::move(t));
    }
    return Ok{};
}

}  // namespace

// A linear search that returns the first exact match. Index 0 is a valid result, so callers must
// test for a negative value rather than for zero.
int AnimatorController::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

// Stores the transition and files its index under its source state, or in the any-state list when
// from is negative. With two transitions present, a new one from state 1 gets index 2, and
// states[1] records that 2. The index is taken before the append, so the two steps must stay in
// agreement. A source index past the last state makes at() throw before anything is stored; the
// destination is not checked here.
AnimatorTransition& AnimatorController::AddTransition(AnimatorTransition transition) {
    const int index = static_cast<int>(transitions.size());
    if (transition.from < 0)
        anyStateTransitions.push_back(index);
    else
        states.at(static_cast<size_t>(transition.from)).transitions.push_back(index);
    transitions.push_back(std::move(transition));
    return transitions.back();
}

Result<std::shared_ptr<AnimatorController>> AnimatorControllerFromJson(const json& j, std::string_view file,
                                                                       std::string_view path,
                                                                       const ReadContext::AssetResolver& resolve) {
    const detail::AnimJson in(file, path, resolve);
    if (Status s = in.Keys(j, "", {"type", "name", "parameters", "defaultState", "states", "transitions"},
                           "an animator controller");
        !s)
        return s.error();
    // A missing type passes because the fallback is the expected name. A value that can't be read
    // as a string and a different name both give this same message.
    if (auto type = in.String(j, "", "type", "AnimatorController"); !type || type.value() != "AnimatorController")
        return in.Fail("/type", "an animator controller file has \"type\": \"AnimatorController\"");
    auto c = std::make_shared<AnimatorController>();
    auto name = in.String(j, "", "name", "");
    if (!name) return name.error();
    c->name = name.value();
    if (Status s = ReadParameters(in, j, *c); !s) return s.error();
    if (Status s = ReadStates(in, j, *c); !s) return s.error();
    if (Status s = ReadTransitions(in, j, *c); !s) return s.error();
    // Resolved last, once the states exist. Without the key the first state's own name is looked
    // up, which gives index 0.
    auto defaultState = in.String(j, "", "defaultState", c->states.front().name.c_str());
    if (!defaultState) return defaultState.error();
    c->defaultState = c->FindState(defaultState.value());
    if (c->defaultState < 0) return in.Fail("/defaultState", fmt::format("no state \"{}\"", defaultState.value()));
    return c;
}

}  // namespace engine
