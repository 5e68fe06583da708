#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "engine/core/component.h"

namespace engine {

// What the engine knows about a component type: its name in content and logs, how to make
// one, its execution order and which per-frame and physics callbacks it overrides.
struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::unique_ptr<Component> (*create)() = nullptr;
    int executionOrder = 0;
    uint16_t callbacks = 0;
    // Its place in the registry, from 0 in registration order.
    uint32_t index = 0;
};

class ComponentTypes {
public:
    static const ComponentType* FindByName(std::string_view name);
    static const ComponentType* FindByType(std::type_index type);
    static const ComponentType& Register(ComponentType type);
    // Changes the order of a registered type (lower runs first; default 0).
    static void SetExecutionOrder(std::string_view name, int order);
    static std::vector<const ComponentType*> All();
};

namespace detail {
std::string ShortTypeName(const std::type_info& info);

// A type that does not override a callback names it with Component's own signature. One that
// overrides it out of reach (private or protected) cannot be told apart from outside, so it
// counts as overriding: calling an empty handler costs a call, missing a real one loses it.
#define CHAINFALL_CALLBACK_BIT(method, bit)                                                 \
    if constexpr (!requires { &T::method; })                                                \
        bits |= bit;                                                                        \
    else if constexpr (!std::is_same_v<decltype(&T::method), decltype(&Component::method)>) \
        bits |= bit;

template <typename T>
uint16_t CallbacksOf() {
    uint16_t bits = 0;
    CHAINFALL_CALLBACK_BIT(Update, kCallsUpdate)
    CHAINFALL_CALLBACK_BIT(FixedUpdate, kCallsFixedUpdate)
    CHAINFALL_CALLBACK_BIT(LateUpdate, kCallsLateUpdate)
    CHAINFALL_CALLBACK_BIT(OnCollisionEnter2D, kCallsCollisionEnter2D)
    CHAINFALL_CALLBACK_BIT(OnCollisionStay2D, kCallsCollisionStay2D)
    CHAINFALL_CALLBACK_BIT(OnCollisionExit2D, kCallsCollisionExit2D)
    CHAINFALL_CALLBACK_BIT(OnTriggerEnter2D, kCallsTriggerEnter2D)
    CHAINFALL_CALLBACK_BIT(OnTriggerStay2D, kCallsTriggerStay2D)
    CHAINFALL_CALLBACK_BIT(OnTriggerExit2D, kCallsTriggerExit2D)
    return bits;
}

#undef CHAINFALL_CALLBACK_BIT

template <typename T>
int ExecutionOrderOf() {
    if constexpr (requires { T::kExecutionOrder; })
        return T::kExecutionOrder;
    else
        return 0;
}
}  // namespace detail

// The type record of T, registered on first use. A type may declare
// `static constexpr int kExecutionOrder = -100;` to run before others.
template <typename T>
const ComponentType& ComponentTypeOf() {
    static const ComponentType& type = [] () -> const ComponentType& {
        if (auto* known = ComponentTypes::FindByType(typeid(T))) return *known;
        ComponentType t;
        t.name = detail::ShortTypeName(typeid(T));
        t.type = typeid(T);
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            t.create = [] () -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        t.executionOrder = detail::ExecutionOrderOf<T>();
        t.callbacks = detail::CallbacksOf<T>();
        return ComponentTypes::Register(std::move(t));
    }();
    return type;
}

}  // namespace engine

