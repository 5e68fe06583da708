#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "engine/core/color.h"
#include "engine/core/component_type.h"
#include "engine/core/game_object.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

namespace engine {

// What an animatable property holds. Numeric kinds travel as up to four float channels
// (x, y, z / r, g, b, a); ints round and bools read true from 0.5 up, so blending two clips
// and stepping keys both come out right. Asset properties (a renderer's sprite) swap a whole
// shared asset and are never blended.
enum class PropertyKind : uint8_t { Float, Int, Bool, Vector2, Vector3, Color, Asset };

int ChannelCount(PropertyKind kind);

// How to read and write one property on one kind of target. The target is the component (or,
// for "GameObject" properties, the game object) the accessor was registered for.
struct PropertyAccessor {
    PropertyKind kind = PropertyKind::Float;
    std::type_index assetType = typeid(void);  // the T of an Asset property's shared_ptr<T>
    std::function<void(const Object& target, float* channels)> get;
    std::function<void(Object& target, const float* channels)> set;
    // The asset arrives with the resource path it was loaded from, for setters that can only
    // take a path (the reflection fallback).
    std::function<void(Object& target, const std::shared_ptr<void>& asset, const std::string& path)> setAsset;
};

// Where animation curves and tweens find the properties they drive, without the animation
// library knowing the renderer or the UI. Transform ("localPosition", "localScale",
// "localEulerAngles", "position", "eulerAngles") and GameObject ("active") are built in;
// renderer and UI components register fast accessors by name, e.g.
//
//   AnimatedProperty::Register<SpriteRenderer>("color", &SpriteRenderer::color, &SpriteRenderer::SetColor);
//   AnimatedProperty::RegisterAsset<SpriteRenderer, Sprite>("sprite", &SpriteRenderer::SetSprite);
//
// A registration also serves types derived from the registered one. A property nobody
// registered falls back to the target's reflected field of that name (slower: it goes through
// JSON), so any reflected component with a float, int, bool, vector or colour field can be
// animated without extra code.
class AnimatedProperty {
public:
    // get: anything invocable as V(const T&), set: as void(T&, V), with V one of float, int,
    // bool, Vector2, Vector3, Color. Member function pointers work.
    template <typename T, typename Get, typename Set>
    static void Register(std::string_view property, Get get, Set set);

    // set: invocable as void(T&, std::shared_ptr<A>).
    template <typename T, typename A, typename Set>
    static void RegisterAsset(std::string_view property, Set set);

    // The untyped form the templates use. `isA` says whether an object is a T (or derives from it).
    static void Register(std::type_index type, std::string_view typeName, std::string_view property,
                         bool (*isA)(const Object&), PropertyAccessor accessor);

    // The accessor for `property` on this target: registered for its own type, else for a base
    // type, else made from its reflected field. null when none knows the property. The pointer
    // stays valid for the life of the program.
    static const PropertyAccessor* Find(const Object& target, std::string_view property);

    // The target a binding names on an object: "GameObject" is the object itself, "Transform"
    // its transform, anything else the first component whose type has that name (or derives
    // from a type registered or reflected under that name). null when there is none.
    static Object* FindTarget(GameObject& object, std::string_view typeName);

    // The asset type of an Asset property of the type called `typeName`, or void when the type
    // or the property is unknown or not an asset. Used when loading sprite keys.
    static std::type_index AssetTypeOf(std::string_view typeName, std::string_view property);

    template <typename V>
    static constexpr PropertyKind KindOf();
    template <typename V>
    static void ToChannels(const V& value, float* channels);
    template <typename V>
    static V FromChannels(const float* channels);

private:
    template <typename T>
    static bool IsA(const Object& object) {
        return dynamic_cast<const T*>(&object) != nullptr;
    }
    template <typename T>
    static std::string TypeNameOf() {
        if constexpr (std::is_same_v<T, GameObject>)
            return "GameObject";
        else
            return ComponentTypeOf<T>().name;
    }
};

template <typename V>
constexpr PropertyKind AnimatedProperty::KindOf() {
    if constexpr (std::is_same_v<V, float>)
        return PropertyKind::Float;
    else if constexpr (std::is_same_v<V, int>)
        return PropertyKind::Int;
    else if constexpr (std::is_same_v<V, bool>)
        return PropertyKind::Bool;
    else if constexpr (std::is_same_v<V, Vector2>)
        return PropertyKind::Vector2;
    else if constexpr (std::is_same_v<V, Vector3>)
        return PropertyKind::Vector3;
    else if constexpr (std::is_same_v<V, Color>)
        return PropertyKind::Color;
    else
        static_assert(sizeof(V) == 0, "animated properties are float, int, bool, Vector2, Vector3 or Color");
}

template <typename V>
void AnimatedProperty::ToChannels(const V& value, float* c) {
    if constexpr (std::is_same_v<V, float>) {
        c[0] = value;
    } else if constexpr (std::is_same_v<V, int>) {
        c[0] = static_cast<float>(value);
    } else if constexpr (std::is_same_v<V, bool>) {
        c[0] = value ? 1.0f : 0.0f;
    } else if constexpr (std::is_same_v<V, Vector2>) {
        c[0] = value.x, c[1] = value.y;
    } else if constexpr (std::is_same_v<V, Vector3>) {
        c[0] = value.x, c[1] = value.y, c[2] = value.z;
    } else {
        c[0] = value.r, c[1] = value.g, c[2] = value.b, c[3] = value.a;
    }
}

template <typename V>
V AnimatedProperty::FromChannels(const float* c) {
    if constexpr (std::is_same_v<V, float>) {
        return c[0];
    } else if constexpr (std::is_same_v<V, int>) {
        return static_cast<int>(c[0] < 0 ? c[0] - 0.5f : c[0] + 0.5f);
    } else if constexpr (std::is_same_v<V, bool>) {
        return c[0] >= 0.5f;
    } else if constexpr (std::is_same_v<V, Vector2>) {
        return Vector2{c[0], c[1]};
    } else if constexpr (std::is_same_v<V, Vector3>) {
        return Vector3{c[0], c[1], c[2]};
    } else {
        return Color{c[0], c[1], c[2], c[3]};
    }
}

template <typename T, typename Get, typename Set>
void AnimatedProperty::Register(std::string_view property, Get get, Set set) {
    static_assert(std::is_base_of_v<Object, T>, "animated properties live on components or game objects");
    using V = std::remove_cvref_t<std::invoke_result_t<Get, const T&>>;
    PropertyAccessor accessor;
    accessor.kind = KindOf<V>();
    accessor.get = [get](const Object& target, float* channels) {
        ToChannels<V>(std::invoke(get, static_cast<const T&>(target)), channels);
    };
    accessor.set = [set](Object& target, const float* channels) {
        std::invoke(set, static_cast<T&>(target), FromChannels<V>(channels));
    };
    Register(typeid(T), TypeNameOf<T>(), property, &IsA<T>, std::move(accessor));
}

template <typename T, typename A, typename Set>
void AnimatedProperty::RegisterAsset(std::string_view property, Set set) {
    static_assert(std::is_base_of_v<Object, T>, "animated properties live on components or game objects");
    PropertyAccessor accessor;
    accessor.kind = PropertyKind::Asset;
    accessor.assetType = typeid(A);
    accessor.setAsset = [set](Object& target, const std::shared_ptr<void>& asset, const std::string&) {
        std::invoke(set, static_cast<T&>(target), std::static_pointer_cast<A>(asset));
    };
    Register(typeid(T), TypeNameOf<T>(), property, &IsA<T>, std::move(accessor));
}

}  // namespace engine
