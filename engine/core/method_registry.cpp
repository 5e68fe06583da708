/*
 * Maps a type and method name to a callable that runs the method on a component. The Register
 * templates fill the table through Add, and Find searches it by the component's runtime type.
 */
#include "engine/core/method_registry.h"

#include <map>
#include <typeinfo>

#include "engine/core/component.h"

namespace engine {
namespace {

using Key = std::pair<std::type_index, std::string>;

std::map<Key, MethodRegistry::Invoker>& table() {
    static std::map<Key, MethodRegistry::Invoker> t;
    return t;
}

}  // namespace

void MethodRegistry::Add(std::type_index type, std::string_view name, Invoker invoker) {
    // Registering the same type and name again replaces the earlier invoker.
    table()[{type, std::string(name)}] = std::move(invoker);
}

const MethodRegistry::Invoker* MethodRegistry::Find(const Component* component, std::string_view name) {
    if (!component) return nullptr;
    auto it = table().find({std::type_index(typeid(*component)), std::string(name)});
    // Map nodes do not move, so the pointer survives later registrations.
    if (it != table().end()) return &it->second;
    return nullptr;
}

bool MethodRegistry::Has(std::type_index type, std::string_view name) {
    return table().count({type, std::string(name)}) > 0;
}

}  // namespace engine
