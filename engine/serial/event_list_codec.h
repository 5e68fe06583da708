#pragma once
// Authored event lists in content: a button's "onClick": [{"target": "LevelUI/Canvas",
// "component": "LevelManager", "method": "PlayLevel", "argument": 3}, ...]. Include this
// header where a reflected type has an EventList field.
#include "engine/core/event_list.h"
#include "engine/core/game_object.h"
#include "engine/serial/field_codec.h"
#include "engine/serial/reflect.h"

namespace engine {

// The optional argument: null, an integer, a number, true/false or a text.
template <>
struct FieldCodec<MethodArgument> {
    static constexpr FieldKind kind = FieldKind::String;
    static std::string Expected() { return "null, a number, true/false or a string"; }
    static Status Read(MethodArgument& out, const nlohmann::json& in, ReadContext& ctx);
    static void Write(const MethodArgument& value, nlohmann::json& out, WriteContext& ctx);
};

}  // namespace engine

REFLECT(engine::AuthoredCall, target, component, method, argument)

namespace engine {

template <typename... Args>
struct FieldCodec<EventList<Args...>> {
    using Calls = std::vector<AuthoredCall>;
    static constexpr FieldKind kind = FieldKind::List;
    using Element = AuthoredCall;
    static std::string Expected() { return FieldCodec<Calls>::Expected(); }
    // Only the authored calls are content; run-time listeners are left as they are.
    static Status Read(EventList<Args...>& out, const nlohmann::json& in, ReadContext& ctx) {
        return FieldCodec<Calls>::Read(out.authored, in, ctx);
    }
    static void Write(const EventList<Args...>& value, nlohmann::json& out, WriteContext& ctx) {
        FieldCodec<Calls>::Write(value.authored, out, ctx);
    }
};

}  // namespace engine
