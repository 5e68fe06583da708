/*
 * Holds the process-wide table of component types, created on first use. Register stores each C++
 * type once and both maps point at that stored record. Records are never removed, so an index
 * stays equal to its position in the deque.
 */
#include "engine/core/component_type.h"

#include <cxxabi.h>

#include <cstdlib>
#include <deque>
#include <unordered_map>

namespace engine {
namespace {

struct Registry {
    std::deque<ComponentType> types;  // stable addresses
    std::unordered_map<std::string, ComponentType*> byName;
    std::unordered_map<std::type_index, ComponentType*> byType;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

const ComponentType* ComponentTypes::FindByName(std::string_view name) {
    auto& r = registry();
    auto it = r.byName.find(std::string(name));
    return it == r.byName.end() ? nullptr : it->second;
}

const ComponentType* ComponentTypes::FindByType(std::type_index type) {
    auto& r = registry();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

const ComponentType& ComponentTypes::Register(ComponentType type) {
    auto& r = registry();
    if (auto it = r.byType.find(type.type); it != r.byType.end()) return *it->second;
    type.index = static_cast<uint32_t>(r.types.size());
    ComponentType& stored = r.types.emplace_back(std::move(type));
    // emplace keeps an existing entry: when two types share a short name, FindByName yields the
    // first one registered, while FindByType still tells them apart.
    r.byName.emplace(stored.name, &stored);
    r.byType.emplace(stored.type, &stored);
    return stored;
}

void ComponentTypes::SetExecutionOrder(std::string_view name, int order) {
    auto& r = registry();
    // GameObject::Attach copies the order into the component, so a change here reaches only
    // components attached afterwards. An unknown name is ignored.
    if (auto it = r.byName.find(std::string(name)); it != r.byName.end()) it->second->executionOrder = order;
}

std::vector<const ComponentType*> ComponentTypes::All() {
    std::vector<const ComponentType*> out;
    for (auto& t : registry().types) out.push_back(&t);
    return out;
}

namespace detail {
std::string ShortTypeName(const std::type_info& info) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
    std::string full = status == 0 && demangled ? demangled : info.name();
    std::free(demangled);
    // "game::LevelManager" -> "LevelManager"; template arguments are kept whole.
    size_t angle = full.find('<');
    // For "a::Box<b::Item>" the angle is at 6, so searching back from there finds the "::" at 1
    // and gives "Box<b::Item>" rather than "Item>".
    size_t cut = full.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    return cut == std::string::npos ? full : full.substr(cut + 2);
}
}  // namespace detail

}  // namespace engine
