#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>

namespace engine {

class Component;

// The one argument an authored call may carry.
using MethodArgument = std::variant<std::monostate, int, float, bool, std::string>;

// Methods of component types callable by name from content (a button's onClick naming
// "LevelManager.PlayLevel"). A method takes no argument or one int, float, bool or string.
class MethodRegistry {
public:
    using Invoker = std::function<void(Component*, const MethodArgument&)>;

    template <typename T>
    static void Register(std::string_view name, void (T::*method)()) {
        Add(typeid(T), name, [method](Component* c, const MethodArgument&) { (static_cast<T*>(c)->*method)(); });
    }
    template <typename T, typename A>
    static void Register(std::string_view name, void (T::*method)(A)) {
        using Plain = std::remove_cvref_t<A>;
        Add(typeid(T), name, [method](Component* c, const MethodArgument& arg) {
            if (const Plain* v = std::get_if<Plain>(&arg))
                (static_cast<T*>(c)->*method)(*v);
            else
                (static_cast<T*>(c)->*method)(Plain{});
        });
    }

    // Finds a method registered for the component's own (most derived) type.
    static const Invoker* Find(const Component* component, std::string_view name);
    static bool Has(std::type_index type, std::string_view name);

private:
    static void Add(std::type_index type, std::string_view name, Invoker invoker);
};

}  // namespace engine
