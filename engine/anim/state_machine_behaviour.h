#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/anim/animator_controller.h"
#include "engine/core/result.h"
#include "engine/serial/field_io.h"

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
        static_assert(std::is_base_of_v<StateMachineBehaviour, T> && std::is_default_constructible_v<T>,
                      "a state-machine behaviour derives from StateMachineBehaviour and has a default constructor");
        Add(name, [](const nlohmann::json& fields, ReadContext& ctx) -> Result<std::unique_ptr<StateMachineBehaviour>> {
            auto made = std::make_unique<T>();
            if constexpr (Reflected<T>) {
                if (!fields.is_null())
                    if (Status s = ReadFields(static_cast<void*>(made.get()), TypeOf<T>(), fields, ctx); !s)
                        return s.error();
            } else {
                if (!fields.is_null() && !fields.empty())
                    return ctx.MakeError("this behaviour type is not reflected and takes no fields");
            }
            return std::unique_ptr<StateMachineBehaviour>(std::move(made));
        });
    }

    static bool Has(std::string_view name);
    static Result<std::unique_ptr<StateMachineBehaviour>> Create(const StateBehaviourEntry& entry,
                                                                 std::string_view file = {},
                                                                 std::string_view path = {});

private:
    static void Add(std::string_view name, Factory factory);
};

}  // namespace engine
