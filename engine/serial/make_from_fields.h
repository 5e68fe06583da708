#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "engine/core/result.h"
#include "engine/serial/field_io.h"

namespace engine {

// A fresh T with its authored fields read from `fields` (null means none), returned as a
// pointer to Base. Types without reflected fields accept only null or an empty object, so a
// field written for them is an error rather than silently ignored. Used by the registries
// that build behaviours named in content.
template <typename Base, typename T>
Result<std::unique_ptr<Base>> MakeFromFields(const nlohmann::json& fields, ReadContext& ctx) {
    static_assert(std::is_base_of_v<Base, T> && std::is_default_constructible_v<T>,
                  "the type must derive from the registry's base and have a default constructor");
    auto made = std::make_unique<T>();
    if constexpr (Reflected<T>) {
        if (!fields.is_null())
            if (Status s = ReadFields(static_cast<void*>(made.get()), TypeOf<T>(), fields, ctx); !s) return s.error();
    } else {
        if (!fields.is_null() && !fields.empty()) return ctx.MakeError("this type is not reflected and takes no fields");
    }
    return std::unique_ptr<Base>(std::move(made));
}

}  // namespace engine
