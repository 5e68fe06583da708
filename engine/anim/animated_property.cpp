/*
 * Finds, caches and builds the accessors through which animation reads and writes properties by
 * name. All of it works on one table, which registers the built-in properties on first use. Find
 * tries the target's exact type, then registered bases, then a reflected field wrapped in JSON
 * conversions, and remembers the outcome, misses included. Each registration empties that cache
 * but frees no accessor, so pointers already given out stay valid. FindTarget and AssetTypeOf
 * search the same registrations by type name before turning to reflection.
 */
#include "engine/anim/animated_property.h"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/serial/field_io.h"
#include "engine/serial/type_registry.h"

namespace engine {
namespace {

using nlohmann::json;

// One registration. `type` and `property` together identify it; `isA` lets it serve derived types,
// and `typeName` is what bindings match.
struct Entry {
    std::type_index type;
    std::string typeName;
    std::string property;
    bool (*isA)(const Object&);
    PropertyAccessor accessor;
};

using Key = std::pair<std::type_index, std::string>;

struct Table {
    // unique_ptr: accessors handed out must not move when the table grows.
    std::vector<std::unique_ptr<Entry>> entries;
    // Only borrows its pointers, from `entries` and `reflected`, so it can be cleared at any time
    // without leaving a caller's accessor dangling.
    std::map<Key, const PropertyAccessor*> resolved;  // includes misses (null)
    std::vector<std::unique_ptr<PropertyAccessor>> reflected;
    bool builtinsDone = false;
};

void RegisterBuiltins();

Table& table() {
    // Never destroyed: renderers may look properties up during static teardown.
    static Table* t = new Table();
    if (!t->builtinsDone) {
        t->builtinsDone = true;  // first: registering the built-ins comes back through here
        RegisterBuiltins();
    }
    return *t;
}

// Must run only from table(), after the flag is set: each Register call enters table() again and
// would otherwise recurse without end.
void RegisterBuiltins() {
    AnimatedProperty::Register<Transform>("localPosition", &Transform::localPosition, &Transform::SetLocalPosition);
    AnimatedProperty::Register<Transform>("localScale", &Transform::localScale, &Transform::SetLocalScale);
    AnimatedProperty::Register<Transform>("localEulerAngles", &Transform::localEulerAngles,
                                          &Transform::SetLocalEulerAngles);
    AnimatedProperty::Register<Transform>("position", &Transform::position, &Transform::SetPosition);
    AnimatedProperty::Register<Transform>("eulerAngles", &Transform::eulerAngles, &Transform::SetEulerAngles);
    AnimatedProperty::Register<GameObject>("active", &GameObject::activeSelf, &GameObject::SetActive);
}

// A bool counts as 1 or 0; anything else that isn't a number reads as 0.
float JsonNumber(const json& j) {
    return j.is_number() ? j.get<float>() : (j.is_boolean() && j.get<bool>() ? 1.0f : 0.0f);
}

// Fills at most ChannelCount(kind) channels. A shorter array leaves the remaining channels as the
// caller had them, and so does a non-array value for a multi-channel kind.
void JsonToChannels(const json& j, PropertyKind kind, float* channels) {
    const int n = ChannelCount(kind);
    if (j.is_array()) {
        for (int i = 0; i < n && i < static_cast<int>(j.size()); ++i)
            channels[i] = JsonNumber(j[static_cast<size_t>(i)]);
    } else if (n == 1) {
        channels[0] = JsonNumber(j);
    }
}

// Inverse of JsonToChannels for writing a field. Int and Bool go through FromChannels so the field
// gets a real integer or boolean: 2.6 is written as 3, 0.5 as true. Vectors and colours become
// arrays, e.g. [x, y].
json ChannelsToJson(const float* channels, PropertyKind kind) {
    switch (kind) {
        case PropertyKind::Int:
            return AnimatedProperty::FromChannels<int>(channels);
        case PropertyKind::Bool:
            return AnimatedProperty::FromChannels<bool>(channels);
        case PropertyKind::Float:
            return channels[0];
        default:
            break;
    }
    json out = json::array();
    for (int i = 0; i < ChannelCount(kind); ++i) out.push_back(channels[i]);
    return out;
}

// nullopt marks a field kind that can't be animated.
std::optional<PropertyKind> KindOfField(FieldKind kind) {
    switch (kind) {
        case FieldKind::Float:
            return PropertyKind::Float;
        case FieldKind::Int:
            return PropertyKind::Int;
        case FieldKind::Bool:
            return PropertyKind::Bool;
        case FieldKind::Vector2:
            return PropertyKind::Vector2;
        case FieldKind::Vector3:
            return PropertyKind::Vector3;
        case FieldKind::Color:
            return PropertyKind::Color;
        case FieldKind::AssetRef:
            return PropertyKind::Asset;
        default:
            return std::nullopt;
    }
}

// An accessor over a reflected field, for properties no component registered.
std::unique_ptr<PropertyAccessor> ReflectedAccessor(const TypeInfo& info, std::string_view property) {
    const FieldInfo* field = info.FindField(property);
    // Without fromObject there is no way from an Object to the memory holding the field.
    if (!field || !info.fromObject) return nullptr;
    auto kind = KindOfField(field->kind);
    if (!kind) return nullptr;
    auto accessor = std::make_unique<PropertyAccessor>();
    accessor->kind = *kind;
    // The lambdas keep this pointer, so the TypeInfo must outlive the accessor. The name is copied
    // because `property` is only a view of the caller's text.
    const TypeInfo* type = &info;
    std::string name(property);
    if (*kind == PropertyKind::Asset) {
        accessor->assetType = field->referencedType;
        accessor->setAsset = [type, name](Object& target, const std::shared_ptr<void>& asset, const std::string& path) {
            ReadContext ctx;
            // The asset is already loaded, so this resolver ignores the path and type asked for
            // and hands it back. The field is set by path as in normal reading, and an empty path
            // is written as null.
            ctx.resolveAsset = [asset](std::string_view, std::type_index, Error&) { return asset; };
            Status s = SetFieldValue(type->fromObject(&target), *type, name, path.empty() ? json() : json(path), ctx);
            if (!s) Log::Warning("animating {}.{}: {}", type->name, name, s.error().ToString());
        };
        return accessor;
    }
    const PropertyKind k = *kind;
    // If the field can't be read, the channels are left untouched. The const_cast is there because
    // fromObject takes a mutable pointer; the object is only read.
    accessor->get = [type, name, k](const Object& target, float* channels) {
        auto value = GetFieldValue(type->fromObject(const_cast<Object*>(&target)), *type, name);
        if (value) JsonToChannels(*value, k, channels);
    };
    // A failed write is logged and dropped, since a setter has no way to return an error.
    accessor->set = [type, name, k](Object& target, const float* channels) {
        Status s = SetFieldValue(type->fromObject(&target), *type, name, ChannelsToJson(channels, k));
        if (!s) Log::Warning("animating {}.{}: {}", type->name, name, s.error().ToString());
    };
    return accessor;
}

}  // namespace

int ChannelCount(PropertyKind kind) {
    switch (kind) {
        case PropertyKind::Float:
        case PropertyKind::Int:
        case PropertyKind::Bool:
            return 1;
        case PropertyKind::Vector2:
            return 2;
        case PropertyKind::Vector3:
            return 3;
        case PropertyKind::Color:
            return 4;
        case PropertyKind::Asset:
            // Assets are swapped through setAsset and use no channels, so loops over channels do
            // nothing for them.
            return 0;
    }
    return 0;
}

// Registering the same type and property again replaces the accessor instead of adding a second
// entry. Both ways out clear the cache.
void AnimatedProperty::Register(std::type_index type, std::string_view typeName, std::string_view property,
                                bool (*isA)(const Object&), PropertyAccessor accessor) {
    Table& t = table();
    for (auto& e : t.entries)
        if (e->type == type && e->property == property) {
            e->accessor = std::move(accessor);  // same slot: pointers already handed out see the new one
            // A derived type may have a cached miss or reflected accessor, which would hide the
            // registration.
            t.resolved.clear();
            return;
        }
    t.entries.push_back(
        std::make_unique<Entry>(Entry{type, std::string(typeName), std::string(property), isA, std::move(accessor)}));
    // A new registration may serve types that earlier missed or fell back to reflection.
    t.resolved.clear();
}

const PropertyAccessor* AnimatedProperty::Find(const Object& target, std::string_view property) {
    Table& t = table();
    // The dynamic type: an object seen through a base reference is still looked up as what it
    // really is.
    const std::type_index type = typeid(target);
    Key key{type, std::string(property)};
    if (auto it = t.resolved.find(key); it != t.resolved.end()) return it->second;

    const PropertyAccessor* found = nullptr;
    for (auto& e : t.entries)
        if (e->type == type && e->property == property) found = &e->accessor;
    if (!found)
        for (auto it = t.entries.rbegin(); it != t.entries.rend() && !found; ++it)
            if ((*it)->property == property && (*it)->isA(target)) found = &(*it)->accessor;
    if (!found)
        if (const TypeInfo* info = TypeRegistry::FindByType(type))  // its field list includes the bases'
            if (auto made = ReflectedAccessor(*info, property)) {
                found = made.get();
                // The table takes ownership here; moving the unique_ptr leaves the accessor where
                // `found` points.
                t.reflected.push_back(std::move(made));
            }
    // A null is stored too, so an unknown property costs the full search once and not on every
    // lookup, until the next registration clears it.
    t.resolved.emplace(std::move(key), found);
    return found;
}

// Goes from exact to loose: the two fixed names, a component of that very type name, one that
// derives from a registered type so named, then one that reflection can convert. An exact match
// therefore beats a derived component listed earlier. Retired components are skipped throughout.
Object* AnimatedProperty::FindTarget(GameObject& object, std::string_view typeName) {
    if (typeName == "GameObject") return &object;
    if (typeName == "Transform") return object.transform();
    for (const auto& c : object.components())
        if (c->typeName() == typeName && !c->retired()) return c.get();
    // A binding may name a base type ("Graphic" for an Image).
    Table& t = table();
    for (auto& e : t.entries)
        if (e->typeName == typeName)
            for (const auto& c : object.components())
                if (!c->retired() && e->isA(*c)) return c.get();
    // Reached by types that are reflected but have no registered property; a non-null fromObject
    // result means the component is of that type.
    if (const TypeInfo* info = TypeRegistry::FindByName(typeName); info && info->fromObject)
        for (const auto& c : object.components())
            if (!c->retired() && info->fromObject(c.get())) return c.get();
    return nullptr;
}

// Works from names alone, with no object at hand, so it doesn't look at registrations made for
// base types under another name.
std::type_index AnimatedProperty::AssetTypeOf(std::string_view typeName, std::string_view property) {
    Table& t = table();
    for (auto& e : t.entries)
        if (e->typeName == typeName && e->property == property)
            return e->accessor.kind == PropertyKind::Asset ? e->accessor.assetType : std::type_index(typeid(void));
    if (const TypeInfo* info = TypeRegistry::FindByName(typeName))
        if (const FieldInfo* field = info->FindField(property); field && field->kind == FieldKind::AssetRef)
            return field->referencedType;
    return typeid(void);
}

}  // namespace engine
