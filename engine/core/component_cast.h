#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"

namespace engine {

namespace detail {

// Where a T lies inside a component of each registered type, learned from one dynamic_cast
// per type: every component of one most-derived type holds its T (if any) at the same
// distance from its Component part, multiple and virtual bases included.
struct CastOffsets {
    static constexpr std::ptrdiff_t kUnknown = std::numeric_limits<std::ptrdiff_t>::min();
    static constexpr std::ptrdiff_t kNone = kUnknown + 1;

    std::vector<std::ptrdiff_t> byType;  // by castIndex; kUnknown past the end
};

template <typename T>
constinit inline CastOffsets castOffsets{};

// The first cast of a component of this type to T: done the slow way, and remembered.
template <typename T>
[[gnu::noinline]] T* LearnCast(Component* component, uint32_t index) {
    T* cast = dynamic_cast<T*>(component);
    std::vector<std::ptrdiff_t>& byType = castOffsets<std::remove_const_t<T>>.byType;
    if (index >= byType.size()) byType.resize(index + 1, CastOffsets::kUnknown);
    byType[index] = cast ? reinterpret_cast<const std::byte*>(cast) - reinterpret_cast<std::byte*>(component)
                         : CastOffsets::kNone;
    return cast;
}

}  // namespace detail

// The component as a T (a class or an interface), or null: dynamic_cast<T*>(component) with
// the answer for each component type remembered, so a lookup walks no type information after
// the first one per pair of types. A component whose registered type is not its own (see
// Component::castIndex) is cast the slow way every time. A const component gives a const T.
template <typename T>
T* ComponentCast(Component* component) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return component;
    } else {
        if (!component) return nullptr;
        const uint32_t index = component->castIndex();
        if (index == 0) return dynamic_cast<T*>(component);
        const std::vector<std::ptrdiff_t>& byType = detail::castOffsets<std::remove_const_t<T>>.byType;
        const std::ptrdiff_t offset = index < byType.size() ? byType[index] : detail::CastOffsets::kUnknown;
        if (offset == detail::CastOffsets::kNone) return nullptr;
        if (offset == detail::CastOffsets::kUnknown) return detail::LearnCast<T>(component, index);
        return reinterpret_cast<T*>(reinterpret_cast<std::byte*>(component) + offset);
    }
}

template <typename T>
const T* ComponentCast(const Component* component) {
    return ComponentCast<const T>(const_cast<Component*>(component));
}

}  // namespace engine
