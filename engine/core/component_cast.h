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
class CastOffsets {
public:
    static constexpr std::ptrdiff_t kUnknown = std::numeric_limits<std::ptrdiff_t>::min();
    static constexpr std::ptrdiff_t kNone = kUnknown + 1;

    std::ptrdiff_t Find(uint32_t typeIndex) const {
        return typeIndex < offsets_.size() ? offsets_[typeIndex] : kUnknown;
    }
    void Learn(uint32_t typeIndex, std::ptrdiff_t offset) {
        if (typeIndex >= offsets_.size()) offsets_.resize(typeIndex + 1, kUnknown);
        offsets_[typeIndex] = offset;
    }

private:
    std::vector<std::ptrdiff_t> offsets_;
};

template <typename T>
CastOffsets& CastOffsetsOf() {
    static CastOffsets offsets;
    return offsets;
}

}  // namespace detail

// The component as a T (a class or an interface), or null: dynamic_cast<T*>(component) with
// the answer for each component type remembered, so a lookup walks no type information after
// the first one per pair of types. A component whose registered type is not its own (see
// Component::castIndex) is cast the slow way every time.
template <typename T>
T* ComponentCast(Component* component) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return component;
    } else {
        const uint32_t index = component->castIndex();
        if (index == 0) return dynamic_cast<T*>(component);
        detail::CastOffsets& offsets = detail::CastOffsetsOf<T>();
        const std::ptrdiff_t offset = offsets.Find(index);
        if (offset == detail::CastOffsets::kNone) return nullptr;
        if (offset != detail::CastOffsets::kUnknown)
            return reinterpret_cast<T*>(reinterpret_cast<std::byte*>(component) + offset);
        T* cast = dynamic_cast<T*>(component);
        offsets.Learn(index, cast ? reinterpret_cast<std::byte*>(cast) - reinterpret_cast<std::byte*>(component)
                                  : detail::CastOffsets::kNone);
        return cast;
    }
}

}  // namespace engine
