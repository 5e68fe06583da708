#pragma once
#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/result.h"

namespace engine {

class Object;
class ReadContext;
struct WriteContext;
struct TypeInfo;
struct EnumInfo;

// What a field holds, as content authors and tools see it. Lists say what their elements are
// through FieldInfo::elementKind.
enum class FieldKind { Int, Float, Bool, String, Enum, Color, Vector2, Vector3, List, Record, ObjectRef, AssetRef };

std::string_view FieldKindName(FieldKind kind);

// How one C++ value type is read, written, copied and moved with the value behind a void*.
// One constant table per type, made by the reflection templates from its FieldCodec.
struct ValueOps {
    size_t size;
    void* (*clone)(const void* value);
    void (*destroy)(void* value);
    void (*copyAssign)(void* to, const void* from);
    void (*moveAssign)(void* to, void* from);
    Status (*read)(void* value, const nlohmann::json& in, ReadContext& ctx);
    void (*write)(const void* value, nlohmann::json& out, WriteContext& ctx);
};

// One authored field of a reflected type. Every operation takes a pointer to an object of
// exactly the type whose field list this entry belongs to (what TypeInfo::create returns, or
// static_cast<T*> of one, converted to void*), also for fields inherited from a base.
struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    // The exact C++ type, so copying by name only pairs fields that really hold the same thing.
    std::type_index valueType = typeid(void);
    // For lists, the kind of the elements (a list of lists says List); otherwise equal to kind.
    FieldKind elementKind = FieldKind::Int;
    // The T of Ref<T> / shared_ptr<T> fields, also when they sit in a list; void otherwise.
    std::type_index referencedType = typeid(void);

    // The record type of a Record field or of the innermost elements of a list of records.
    const TypeInfo* elementType() const { return recordOf ? &recordOf() : nullptr; }
    // The enum of an Enum field or of a list of enums.
    const EnumInfo* enumType() const { return enumOf ? &enumOf() : nullptr; }

    void* Locate(void* object) const;
    const void* Locate(const void* object) const { return Locate(const_cast<void*>(object)); }

    // Reads the field from JSON. All or nothing: the value is parsed into a copy and stored
    // only when it parsed completely.
    Status Read(void* object, const nlohmann::json& in, ReadContext& ctx) const;
    // Writes the field's value into `out`.
    void Write(const void* object, nlohmann::json& out, WriteContext& ctx) const;
    // The value as JSON; references nothing can name come out null with a logged warning.
    nlohmann::json Get(const void* object) const;
    // Sets the value from JSON, with no file and no reference resolvers.
    Status Set(void* object, const nlohmann::json& in) const;

    // --- filled by the reflection templates ---
    const ValueOps* ops = nullptr;
    // Finds the field in an object of `owner`'s type. An inherited field is reached by
    // stepping `upcasts` times down the base chain from `holder`, the type whose list this is.
    void* (*locateInOwner)(void* owner) = nullptr;
    const TypeInfo* holder = nullptr;
    int upcasts = 0;
    const TypeInfo& (*recordOf)() = nullptr;
    const EnumInfo& (*enumOf)() = nullptr;
};

// A reflected class or struct: its name in content, how to make one, and its authored fields
// (those of its base first).
struct TypeInfo {
    std::string name;      // "ItemPhysicsManger"
    std::string fullName;  // "game::ItemPhysicsManger"
    std::type_index type = typeid(void);
    const TypeInfo* base = nullptr;
    std::vector<FieldInfo> fields;

    // new T(), or null when T cannot be default constructed; destroy deletes what create made.
    void* (*create)() = nullptr;
    void (*destroy)(void* object) = nullptr;
    // Set when T derives from engine::Object: the Object inside a T, and the T inside an Object
    // (null when the object is not a T).
    Object* (*asObject)(void* object) = nullptr;
    void* (*fromObject)(Object* object) = nullptr;
    // A T* as a pointer to its base (the TypeInfo in `base`).
    void* (*toBase)(void* object) = nullptr;

    const FieldInfo* FindField(std::string_view fieldName) const;
    // True for this type and every type derived from it.
    bool IsA(const TypeInfo& other) const;
};

// A reflected enum: value names both ways.
struct EnumInfo {
    struct Entry {
        std::string name;
        int64_t value;
    };

    std::string name;
    std::string fullName;
    std::type_index type = typeid(void);
    std::vector<Entry> entries;

    const Entry* FindByName(std::string_view valueName) const;
    const Entry* FindByValue(int64_t value) const;
};

// REFLECT and REFLECT_ENUM specialise these; the primary templates say "not reflected".
template <typename T>
struct Reflection {
    static constexpr bool kReflected = false;
};
template <typename E>
struct EnumReflection {
    static constexpr bool kReflected = false;
};

template <typename T>
concept Reflected = Reflection<T>::kReflected;
template <typename E>
concept ReflectedEnum = std::is_enum_v<E> && EnumReflection<E>::kReflected;

// Defined in reflect.h; builds and registers the description on first call.
template <typename T>
const TypeInfo& TypeOf();
template <typename E>
const EnumInfo& EnumOf();

}  // namespace engine
