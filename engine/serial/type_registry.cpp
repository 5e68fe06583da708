/*
 * Keeps one description per reflected type or enum and finds it by C++ type, full name or short
 * name. Each public call takes the registry's mutex, then works on one of two tables of the same
 * shape. Entries are never removed, so the pointers and references handed out stay valid after the
 * lock is released.
 */
#include "engine/serial/type_registry.h"

#include <mutex>
#include <unordered_map>

#include "engine/core/log.h"

namespace engine {
namespace {

// A short name used by two types maps to null: content must then use the qualified name,
// and picking one of the two silently would load the wrong type.
template <typename Info>
struct Table {
    // Each Info is held by unique_ptr, so its address stays the same when the vector grows; the
    // maps store those addresses.
    std::vector<std::unique_ptr<Info>> all;
    std::unordered_map<std::type_index, const Info*> byType;
    std::unordered_map<std::string, const Info*> byFullName;
    std::unordered_map<std::string, const Info*> byShortName;

    const Info& Add(std::unique_ptr<Info> info) {
        // On a repeat registration the new info is destroyed and the first one returned, so
        // callers must use the returned reference, not a pointer they kept.
        if (auto it = byType.find(info->type); it != byType.end()) return *it->second;
        const Info* stored = all.emplace_back(std::move(info)).get();
        byType.emplace(stored->type, stored);
        byFullName.emplace(stored->fullName, stored);
        auto [it, inserted] = byShortName.emplace(stored->name, stored);
        if (!inserted) {
            Log::Warning("reflection: two types are called '{}'; content must name them by their qualified name",
                         stored->name);
            // The null entry stays in the map, so a third type with this short name also fails to
            // insert and cannot claim it.
            it->second = nullptr;
        }
        return *stored;
    }

    const Info* Find(std::string_view name) const {
        std::string key(name);
        // Full names are tried first. An ambiguous short name then yields the stored null, the
        // same result as an unknown name.
        if (auto it = byFullName.find(key); it != byFullName.end()) return it->second;
        auto it = byShortName.find(key);
        return it == byShortName.end() ? nullptr : it->second;
    }
    const Info* Find(std::type_index type) const {
        auto it = byType.find(type);
        return it == byType.end() ? nullptr : it->second;
    }
};

struct Registry {
    std::mutex mutex;  // types may be first used from a loader thread
    Table<TypeInfo> types;
    Table<EnumInfo> enums;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

const TypeInfo* TypeRegistry::FindByName(std::string_view name) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return r.types.Find(name);
}

const TypeInfo* TypeRegistry::FindByType(std::type_index type) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return r.types.Find(type);
}

const EnumInfo* TypeRegistry::FindEnumByName(std::string_view name) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return r.enums.Find(name);
}

const EnumInfo* TypeRegistry::FindEnumByType(std::type_index type) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return r.enums.Find(type);
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<const TypeInfo*> out;
    // Copies the pointers in registration order, so the caller can walk them without the lock.
    for (const auto& t : r.types.all) out.push_back(t.get());
    return out;
}

const TypeInfo& TypeRegistry::Register(std::unique_ptr<TypeInfo> type) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return r.types.Add(std::move(type));
}

const EnumInfo& TypeRegistry::Register(std::unique_ptr<EnumInfo> type) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    return r.enums.Add(std::move(type));
}

namespace detail {

std::string CleanTypeName(std::string_view written) {
    std::string out;
    for (char c : written)
        if (c != ' ' && c != '\t' && c != '\n') out += c;
    // Runs after whitespace is gone, so " ::game" and "::game" end up the same.
    if (out.starts_with("::")) out.erase(0, 2);
    return out;
}

std::string ShortName(std::string_view fullName) {
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < fullName.size(); ++i) {
        char c = fullName[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        // For "game::Box<ui::Item>", start becomes 6 at the first "::"; the second sits at depth 1
        // and is ignored, giving "Box<ui::Item>".
        if (depth == 0 && c == ':' && i + 1 < fullName.size() && fullName[i + 1] == ':') start = i + 2;
    }
    return std::string(fullName.substr(start));
}

}  // namespace detail
}  // namespace engine
