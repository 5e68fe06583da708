#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/anim/animator_controller.h"
#include "engine/core/result.h"
#include "engine/serial/field_io.h"
#include "engine/serial/make_from_fields.h"

namespace engine {

class Animator;
struct AnimatorStateInfo;

// Code attached to an animator state in the controller's content, told when the state is
// entered and left (and every frame in between). Each animator gets its own copies, made
// when it first runs its controller. Exceptions are caught and logged like any callback.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    // When the state starts: on entering the default state, on Play, and at the start of a
    // transition into it.
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    // Every animator step while the state is current or being transitioned into.
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
    // When the state is left: at the end of a transition out of it, or on Play of another state.
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
};

// The behaviour types controllers may name. A reflected type gets the "fields" of its entry
// read into each copy; any other type takes no fields.
class StateMachineBehaviours {
public:
    using Factory =
        std::function<Result<std::unique_ptr<StateMachineBehaviour>>(const nlohmann::json& fields, ReadContext& ctx)>;

    template <typename T>
    static void Register(std::string_view name) {
        Add(name, &MakeFromFields<StateMachineBehaviour, T>);
    }

    static bool Has(std::string_view name);
    static Result<std::unique_ptr<StateMachineBehaviour>> Create(const StateBehaviourEntry& entry,
                                                                 std::string_view file = {},
                                                                 std::string_view path = {});

private:
    static void Add(std::string_view name, Factory factory);
};

}  // namespace engine
