#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/result.h"
#include "engine/serial/read_context.h"
#include "engine/serial/reflect.h"
#include "engine/serial/type_info.h"
#include "engine/serial/write_context.h"

namespace engine {

// Reads a JSON object of field name -> value into `object` (an object of exactly `type`).
// Fields the JSON leaves out keep their current values, and a nested record overlays its
// JSON onto its current value the same way; a list is replaced as a whole.
//
// All or nothing: every named field is parsed into a copy first, and the object is changed
// only once all of them parsed. On error nothing is assigned and no object reference is
// handed to the context's collector. Unknown field names, JSON of the wrong type and values
// out of range are errors naming the file, the JSON path and the reason.
Status ReadFields(void* object, const TypeInfo& type, const nlohmann::json& fields, ReadContext& ctx);

template <Reflected T>
Status ReadFields(T& object, const nlohmann::json& fields, ReadContext& ctx) {
    return ReadFields(&object, TypeOf<T>(), fields, ctx);
}

// Every field of `object` as a JSON object that ReadFields reads back to the same values.
// References are written through the context's namers; without them (the first overload),
// a live reference is written as null and a warning is logged.
nlohmann::json WriteFields(const void* object, const TypeInfo& type);
nlohmann::json WriteFields(const void* object, const TypeInfo& type, WriteContext& ctx);

template <Reflected T>
nlohmann::json WriteFields(const T& object) {
    return WriteFields(&object, TypeOf<T>());
}

// Copies each field that has the same name and the same C++ type on both sides (a settings
// asset onto the component it configures); fields only one side has, or that differ in type,
// are left alone. Returns the number of fields copied.
int CopyFieldsByName(const void* from, const TypeInfo& fromType, void* to, const TypeInfo& toType);

template <Reflected A, Reflected B>
int CopyFieldsByName(const A& from, B& to) {
    return CopyFieldsByName(&from, TypeOf<A>(), &to, TypeOf<B>());
}

// A field's value as JSON, or nothing when the type has no field of that name.
std::optional<nlohmann::json> GetFieldValue(const void* object, const TypeInfo& type, std::string_view name);

// Sets one field from JSON, all or nothing; an unknown name or a bad value is an error.
// References need a context with resolvers.
Status SetFieldValue(void* object, const TypeInfo& type, std::string_view name, const nlohmann::json& value);
Status SetFieldValue(void* object, const TypeInfo& type, std::string_view name, const nlohmann::json& value,
                     ReadContext& ctx);

// Reads a plain asset (a settings record, a level) from a JSON object of its fields, starting
// from the type's defaults. Assets live outside any scene, so scene object references inside
// them are refused (the value is also moved after reading, which a deferred reference could
// not follow); asset references resolve through ctx.resolveAsset as usual.
template <Reflected T>
Result<T> ReadRecord(const nlohmann::json& in, ReadContext& ctx) {
    static_assert(std::is_default_constructible_v<T> && std::is_move_constructible_v<T>,
                  "ReadRecord makes a fresh T and returns it by value");
    struct CollectorOff {
        ReadContext& ctx;
        ReadContext::ObjectRefCollector saved;
        explicit CollectorOff(ReadContext& c) : ctx(c), saved(std::exchange(c.deferObjectRef, nullptr)) {}
        ~CollectorOff() { ctx.deferObjectRef = std::move(saved); }
    } off(ctx);
    T value{};
    if (Status status = ReadFields(&value, TypeOf<T>(), in, ctx); !status) return status.error();
    return value;
}

template <Reflected T>
Result<T> ReadRecord(const nlohmann::json& in) {
    ReadContext ctx;
    return ReadRecord<T>(in, ctx);
}

}  // namespace engine
