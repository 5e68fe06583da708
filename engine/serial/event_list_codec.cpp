/*
 * Converts the single argument of an authored call between JSON and MethodArgument's variant,
 * choosing the alternative from the JSON kind. An unsupported kind, such as an array, returns a
 * mismatch and leaves the value untouched.
 */
#include "engine/serial/event_list_codec.h"

#include <nlohmann/json.hpp>

namespace engine {

Status FieldCodec<MethodArgument>::Read(MethodArgument& out, const nlohmann::json& in, ReadContext& ctx) {
    if (in.is_null()) {
        out = std::monostate{};
    } else if (in.is_boolean()) {
        // Integers are tested before is_number(), which is also true for them: 3 becomes an int,
        // while 3.0 becomes a float.
        out = in.get<bool>();
    } else if (in.is_number_integer()) {
        auto v = in.get<int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) return ctx.Fail("the argument is out of the int range");
        out = static_cast<int>(v);
    } else if (in.is_number()) {
        out = in.get<float>();
    } else if (in.is_string()) {
        out = in.get<std::string>();
    } else {
        return detail::Mismatch(ctx, Expected(), in);
    }
    return Ok{};
}

void FieldCodec<MethodArgument>::Write(const MethodArgument& value, nlohmann::json& out, WriteContext&) {
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            // monostate has no JSON conversion, so null is written by hand.
            if constexpr (std::is_same_v<V, std::monostate>)
                out = nullptr;
            else
                out = v;
        },
        value);
}

}  // namespace engine
