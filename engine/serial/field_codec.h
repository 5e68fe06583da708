#pragma once
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/result.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/serial/read_context.h"
#include "engine/serial/type_info.h"
#include "engine/serial/write_context.h"

namespace engine {

// FieldCodec<T> teaches the reflection layer one C++ field type. A codec provides
//   static constexpr FieldKind kind;
//   static std::string Expected();      what the JSON should be, for "expected ..., got ..."
//   static Status Read(T& out, const nlohmann::json& in, ReadContext& ctx);
//   static void Write(const T& value, nlohmann::json& out, WriteContext& ctx);
// and where they apply
//   using Element = U;                  lists: the element type
//   static const TypeInfo& Record();    records
//   static const EnumInfo& Enum();      enums
//   using Referenced = U;               Ref<U> and std::shared_ptr<U>
//
// Read is handed a copy of the field's current value (or a default one, for list elements)
// and may leave it half-changed on error; the caller throws the copy away. A value that holds
// Ref<T>s must keep them where a move keeps them (inline, or inside std container storage):
// deferred object references point into the value while it is being read.
//
// The codecs here only see nlohmann::json through json_fwd and the helpers below, so the many
// headers that carry a REFLECT line do not all compile the whole JSON library.
template <typename T>
struct FieldCodec;

template <typename T>
concept HasFieldCodec = requires {
    FieldCodec<T>::kind;
};

namespace detail {
bool JsonIsNull(const nlohmann::json& j);
bool JsonIsArray(const nlohmann::json& j);
// The string inside j, or null when j is not a string.
const std::string* JsonString(const nlohmann::json& j);
size_t JsonArraySize(const nlohmann::json& j);
const nlohmann::json& JsonArrayAt(const nlohmann::json& j, size_t index);
// Makes j an array of `size` nulls and returns its elements one by one through JsonArraySlot.
void JsonSetArray(nlohmann::json& j, size_t size);
nlohmann::json& JsonArraySlot(nlohmann::json& j, size_t index);

// "the string \"abc\"", "the number 3.5", "an object", ... for messages.
std::string DescribeJson(const nlohmann::json& j);
Status Mismatch(const ReadContext& ctx, std::string_view expected, const nlohmann::json& got);
Status CheckDepth(const ReadContext& ctx);

std::string EnumExpected(const EnumInfo& info);
Status ReadEnumValue(const EnumInfo& info, const nlohmann::json& in, ReadContext& ctx, int64_t& out);
void WriteEnumValue(const EnumInfo& info, int64_t value, nlohmann::json& out);

Status ReadRecordFields(void* object, const TypeInfo& type, const nlohmann::json& in, ReadContext& ctx);
void WriteRecordFields(const void* object, const TypeInfo& type, nlohmann::json& out, WriteContext& ctx);

Status UnresolvableObjectRef(const ReadContext& ctx, const std::string& path);
Status ResolveAsset(ReadContext& ctx, const std::string& path, std::type_index type, std::shared_ptr<void>& out);
void WriteObjectRef(const Object* target, nlohmann::json& out, WriteContext& ctx);
void WriteAssetRef(const void* asset, std::type_index type, nlohmann::json& out, WriteContext& ctx);
void WarnObjectRefMismatch(const Object* target, const std::type_info& wanted);
}  // namespace detail

// --- plain values ---

template <>
struct FieldCodec<int> {
    static constexpr FieldKind kind = FieldKind::Int;
    static std::string Expected();
    static Status Read(int& out, const nlohmann::json& in, ReadContext& ctx);
    static void Write(const int& value, nlohmann::json& out, WriteContext& ctx);
};

template <>
struct FieldCodec<unsigned> {
    static constexpr FieldKind kind = FieldKind::Int;
    static std::string Expected();
    static Status Read(unsigned& out, const nlohmann::json& in, ReadContext& ctx);
    static void Write(const unsigned& value, nlohmann::json& out, WriteContext& ctx);
};

template <>
struct FieldCodec<float> {
    static constexpr FieldKind kind = FieldKind::Float;
    static std::string Expected();
    static Status Read(float& out, const nlohmann::json& in, ReadContext& ctx);
    // Writes the shortest decimal that reads back as the same float ("0.05", not 0.0500000007).
    static void Write(const float& value, nlohmann::json& out, WriteContext& ctx);
};

template <>
struct FieldCodec<double> {
    static constexpr FieldKind kind = FieldKind::Float;
    static std::string Expected();
    static Status Read(double& out, const nlohmann::json& in, ReadContext& ctx);
    static void Write(const double& value, nlohmann::json& out, WriteContext& ctx);
};

template <>
struct FieldCodec<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static std::string Expected();
    static Status Read(bool& out, const nlohmann::json& in, ReadContext& ctx);
    static void Write(const bool& value, nlohmann::json& out, WriteContext& ctx);
};

template <>
struct FieldCodec<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
    static std::string Expected();
    static Status Read(std::string& out, const nlohmann::json& in, ReadContext& ctx);
    static void Write(const std::string& value, nlohmann::json& out, WriteContext& ctx);
};

// [r, g, b, a], [r, g, b], "#RRGGBB", "#RRGGBBAA" or {"r", "g", "b", "a"} (alpha defaults to 1).
template <>
struct FieldCodec<Color> {
    static constexpr FieldKind kind = FieldKind::Color;
    static std::string Expected();
    static Status Read(Color& out, const nlohmann::json& in, ReadContext& ctx);
    static void Write(const Color& value, nlohmann::json& out, WriteContext& ctx);
};

// [x, y] or {"x", "y"}.
template <>
struct FieldCodec<Vector2> {
    static constexpr FieldKind kind = FieldKind::Vector2;
    static std::string Expected();
    static Status Read(Vector2& out, const nlohmann::json& in, ReadContext& ctx);
    static void Write(const Vector2& value, nlohmann::json& out, WriteContext& ctx);
};

// [x, y, z] or {"x", "y", "z"}; z may be left out (0), as most of the game is flat.
template <>
struct FieldCodec<Vector3> {
    static constexpr FieldKind kind = FieldKind::Vector3;
    static std::string Expected();
    static Status Read(Vector3& out, const nlohmann::json& in, ReadContext& ctx);
    static void Write(const Vector3& value, nlohmann::json& out, WriteContext& ctx);
};

// --- reflected enums: a value name, or the number of a declared value ---

template <ReflectedEnum E>
struct FieldCodec<E> {
    static constexpr FieldKind kind = FieldKind::Enum;
    static const EnumInfo& Enum() { return EnumOf<E>(); }
    static std::string Expected() { return detail::EnumExpected(EnumOf<E>()); }
    static Status Read(E& out, const nlohmann::json& in, ReadContext& ctx) {
        int64_t value = 0;
        Status status = detail::ReadEnumValue(EnumOf<E>(), in, ctx, value);
        if (status) out = static_cast<E>(value);
        return status;
    }
    static void Write(const E& value, nlohmann::json& out, WriteContext&) {
        detail::WriteEnumValue(EnumOf<E>(), static_cast<int64_t>(value), out);
    }
};

// --- nested reflected records: a JSON object of their fields ---

template <Reflected R>
struct FieldCodec<R> {
    static constexpr FieldKind kind = FieldKind::Record;
    static const TypeInfo& Record() { return TypeOf<R>(); }
    static std::string Expected() { return "an object of " + TypeOf<R>().name + " fields"; }
    static Status Read(R& out, const nlohmann::json& in, ReadContext& ctx) {
        return detail::ReadRecordFields(&out, TypeOf<R>(), in, ctx);
    }
    static void Write(const R& value, nlohmann::json& out, WriteContext& ctx) {
        detail::WriteRecordFields(&value, TypeOf<R>(), out, ctx);
    }
};

// --- lists: a JSON array; reading replaces the whole list ---

template <HasFieldCodec T>
struct FieldCodec<std::vector<T>> {
    static_assert(std::is_default_constructible_v<T>, "list elements must be default constructible");
    static constexpr FieldKind kind = FieldKind::List;
    using Element = T;
    static std::string Expected() { return "an array"; }

    static Status Read(std::vector<T>& out, const nlohmann::json& in, ReadContext& ctx) {
        if (!detail::JsonIsArray(in)) return detail::Mismatch(ctx, Expected(), in);
        if (Status depth = detail::CheckDepth(ctx); !depth) return depth;
        const size_t size = detail::JsonArraySize(in);
        // Sized once up front: object references read into an element point at it, so the
        // elements must not move while the list fills.
        std::vector<T> fresh(size);
        for (size_t i = 0; i < size; ++i) {
            ReadContext::Scope scope(ctx, i);
            if constexpr (std::is_same_v<T, bool>) {
                bool element = false;
                if (Status s = FieldCodec<bool>::Read(element, detail::JsonArrayAt(in, i), ctx); !s) return s;
                fresh[i] = element;
            } else {
                if (Status s = FieldCodec<T>::Read(fresh[i], detail::JsonArrayAt(in, i), ctx); !s) return s;
            }
        }
        out = std::move(fresh);
        return Ok{};
    }

    static void Write(const std::vector<T>& value, nlohmann::json& out, WriteContext& ctx) {
        detail::JsonSetArray(out, value.size());
        for (size_t i = 0; i < value.size(); ++i) {
            WriteContext::Scope scope(ctx, i);
            if constexpr (std::is_same_v<T, bool>) {
                const bool element = value[i];
                FieldCodec<bool>::Write(element, detail::JsonArraySlot(out, i), ctx);
            } else {
                FieldCodec<T>::Write(value[i], detail::JsonArraySlot(out, i), ctx);
            }
        }
    }
};

// --- scene object references: "LevelUI/Canvas/Score" or null, resolved after the scene is built ---

template <typename T>
struct FieldCodec<Ref<T>> {
    static constexpr FieldKind kind = FieldKind::ObjectRef;
    using Referenced = T;
    static std::string Expected() { return "a scene object path or null"; }

    static Status Read(Ref<T>& out, const nlohmann::json& in, ReadContext& ctx) {
        if (detail::JsonIsNull(in)) {
            out.Reset();
            return Ok{};
        }
        const std::string* path = detail::JsonString(in);
        if (!path || path->empty()) return detail::Mismatch(ctx, Expected(), in);
        if (!ctx.deferObjectRef) return detail::UnresolvableObjectRef(ctx, *path);
        out.Reset();
        ctx.DeferObjectRef(*path, &out, &Assign, typeid(T));
        return Ok{};
    }

    static void Write(const Ref<T>& value, nlohmann::json& out, WriteContext& ctx) {
        T* target = value.get();
        const Object* object = nullptr;
        if constexpr (std::is_base_of_v<Object, T>)
            object = target;
        else if constexpr (std::is_polymorphic_v<T>)
            object = dynamic_cast<const Object*>(target);
        detail::WriteObjectRef(object, out, ctx);
    }

    static void Assign(void* slot, Object* target) {
        T* typed = target ? dynamic_cast<T*>(target) : nullptr;
        if (target && !typed) detail::WarnObjectRefMismatch(target, typeid(T));
        static_cast<Ref<T>*>(slot)->Reset(typed);
    }
};

// --- asset references: "Sprites/item_red" or null, resolved while reading ---

template <typename T>
struct FieldCodec<std::shared_ptr<T>> {
    static constexpr FieldKind kind = FieldKind::AssetRef;
    using Referenced = T;
    static std::string Expected() { return "a resource path or null"; }

    static Status Read(std::shared_ptr<T>& out, const nlohmann::json& in, ReadContext& ctx) {
        if (detail::JsonIsNull(in)) {
            out.reset();
            return Ok{};
        }
        const std::string* path = detail::JsonString(in);
        if (!path || path->empty()) return detail::Mismatch(ctx, Expected(), in);
        std::shared_ptr<void> asset;
        if (Status s = detail::ResolveAsset(ctx, *path, typeid(std::remove_cv_t<T>), asset); !s) return s;
        out = std::static_pointer_cast<T>(std::move(asset));
        return Ok{};
    }

    static void Write(const std::shared_ptr<T>& value, nlohmann::json& out, WriteContext& ctx) {
        detail::WriteAssetRef(static_cast<const void*>(value.get()), typeid(std::remove_cv_t<T>), out, ctx);
    }
};

}  // namespace engine
