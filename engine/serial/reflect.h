/*
 * Builds run-time descriptions of classes and enums out of lists written as macros. A REFLECT line
 * specialises Reflection<Type>, whose Describe passes each listed member to a FieldList;
 * BuildTypeInfo runs it, adds inherited fields, factories and casts, and gives the result to
 * TypeRegistry. TypeOf and EnumOf wrap the builders in function-local statics, so a description is
 * built on first use and a base before the type derived from it. Field values are reached through
 * void pointers and a table of functions per field type, so code that handles fields at run time
 * needs no templates.
 */
#pragma once
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/serial/field_codec.h"
#include "engine/serial/type_info.h"
#include "engine/serial/type_registry.h"

// Reflection: one line after a class lists its authored fields, and that list drives JSON
// loading, template instantiation, copying settings by field name and run-time get/set.
//
//   REFLECT(game::ItemPhysicsManger, settleSpeed)
//   REFLECT_DERIVED(game::BonusItem, game::Item, bonusScore)   // Item's fields come first
//   REFLECT_ENUM(game::ItemsTypes, None, Color1, Flower)
//
// Write these at global namespace, after the class (or enum), in its header. Fields must be
// public members whose types have a FieldCodec (field_codec.h). A type is registered the
// first time TypeOf<T>() runs, and the line also registers it during static initialisation of
// every program that includes the header, so content can name it before code touches it.
// Up to 256 fields or enum values per line.

namespace engine {
namespace detail {

// This helper and the ones below cast void pointers back to F without a check, so they may only be
// given values of the type whose table they came from. A clone is allocated with new and must be
// released by DestroyValue of the same F.
template <typename F>
void* CloneValue(const void* value) {
    return new F(*static_cast<const F*>(value));
}
template <typename F>
void DestroyValue(void* value) {
    delete static_cast<F*>(value);
}
template <typename F>
void CopyValue(void* to, const void* from) {
    *static_cast<F*>(to) = *static_cast<const F*>(from);
}
template <typename F>
void MoveValue(void* to, void* from) {
    *static_cast<F*>(to) = std::move(*static_cast<F*>(from));
}
template <typename F>
Status ReadValue(void* value, const nlohmann::json& in, ReadContext& ctx) {
    return FieldCodec<F>::Read(*static_cast<F*>(value), in, ctx);
}
template <typename F>
void WriteValue(const void* value, nlohmann::json& out, WriteContext& ctx) {
    FieldCodec<F>::Write(*static_cast<const F*>(value), out, ctx);
}

// One table per field type with static lifetime, so a FieldInfo can keep its address. The
// initialisers are positional and must stay in the order of ValueOps' members.
template <typename F>
inline constexpr ValueOps kValueOps{sizeof(F),     &CloneValue<F>, &DestroyValue<F>, &CopyValue<F>,
                                    &MoveValue<F>, &ReadValue<F>,  &WriteValue<F>};

// What a list holds, looking through any number of nested lists for records, enums and
// reference targets.
template <typename F>
constexpr FieldKind ElementKindOf() {
    // Steps down one level only: if the Element is itself a list, the result is that inner list's
    // kind, while RecordOf, EnumTypeOf and ReferencedOf below recurse to the innermost type. A
    // type without an Element reports its own kind.
    if constexpr (requires { typename FieldCodec<F>::Element; })
        return FieldCodec<typename FieldCodec<F>::Element>::kind;
    else
        return FieldCodec<F>::kind;
}

// Gives the address of the function and not its result, so describing a field does not by itself
// build the field's record type. Null means that no record was found at any depth.
template <typename F>
constexpr auto RecordOf() -> const TypeInfo& (*)() {
    if constexpr (requires { FieldCodec<F>::Record(); })
        return &FieldCodec<F>::Record;
    else if constexpr (requires { typename FieldCodec<F>::Element; })
        return RecordOf<typename FieldCodec<F>::Element>();
    else
        return nullptr;
}

template <typename F>
constexpr auto EnumTypeOf() -> const EnumInfo& (*)() {
    if constexpr (requires { FieldCodec<F>::Enum(); })
        return &FieldCodec<F>::Enum;
    else if constexpr (requires { typename FieldCodec<F>::Element; })
        return EnumTypeOf<typename FieldCodec<F>::Element>();
    else
        return nullptr;
}

// typeid(void) stands for a field that refers to nothing. A list of references yields the same
// target type as a single reference, because the search follows Element.
template <typename F>
std::type_index ReferencedOf() {
    if constexpr (requires { typename FieldCodec<F>::Referenced; })
        return typeid(std::remove_cv_t<typename FieldCodec<F>::Referenced>);
    else if constexpr (requires { typename FieldCodec<F>::Element; })
        return ReferencedOf<typename FieldCodec<F>::Element>();
    else
        return typeid(void);
}

template <typename M>
struct MemberPointer;
// Splits a member pointer type by pattern matching: for int Item::* the Field is int.
template <typename C, typename F>
struct MemberPointer<F C::*> {
    using Field = F;
};

// The member is a template argument, so each field gets its own plain function and no member
// pointer has to be stored. The argument must point at a T exactly; a pointer to a derived object
// has to be converted to T first.
template <typename T, auto Member>
void* LocateMember(void* object) {
    return static_cast<void*>(std::addressof(static_cast<T*>(object)->*Member));
}

// Collects the fields named in a REFLECT line.
template <typename T>
class FieldList {
public:
    explicit FieldList(TypeInfo& type) : type_(type) {}

    template <auto Member>
    void Add(const char* name) {
        using F = typename MemberPointer<decltype(Member)>::Field;
        // A member function pointer also matches F C::*, with F a function type, so it gets as far
        // as this check.
        static_assert(!std::is_function_v<F>, "REFLECT lists data members only, not member functions");
        static_assert(!std::is_const_v<F>, "a reflected field cannot be const: loading assigns it");
        static_assert(HasFieldCodec<F>,
                      "this field's type cannot be reflected: use int, unsigned, float, double, bool, std::string, "
                      "Color, Vector2, Vector3, a reflected enum or record, std::vector of those, Ref<T> or "
                      "std::shared_ptr<T>, or write a FieldCodec for it");
        // BuildTypeInfo copies the base's fields in before it calls Describe, which is why this
        // lookup also catches a clash with an inherited name.
        ASSERT(!type_.FindField(name),
               "a reflected type lists a field name twice (or repeats a base field); rename one");
        FieldInfo field;
        field.name = name;
        field.kind = FieldCodec<F>::kind;
        field.valueType = typeid(F);
        field.elementKind = ElementKindOf<F>();
        field.referencedType = ReferencedOf<F>();
        field.ops = &kValueOps<F>;
        field.locateInOwner = &LocateMember<T, Member>;
        // The address stays valid after the build, because the TypeInfo is on the heap and only
        // its unique_ptr moves into the registry.
        field.holder = &type_;
        field.upcasts = 0;
        field.recordOf = RecordOf<F>();
        field.enumOf = EnumTypeOf<F>();
        type_.fields.push_back(std::move(field));
    }

private:
    TypeInfo& type_;
};

template <typename E>
class EnumList {
public:
    explicit EnumList(EnumInfo& info) : info_(info) {}

    void Add(const char* name, E value) {
        // Only names must be unique; two names with the same number are both accepted.
        ASSERT(!info_.FindByName(name), "REFLECT_ENUM lists a value twice; remove the repeat");
        info_.entries.push_back({name, static_cast<int64_t>(value)});
    }

private:
    EnumInfo& info_;
};

template <typename T>
const TypeInfo& BuildTypeInfo() {
    using Description = Reflection<T>;
    auto info = std::make_unique<TypeInfo>();
    info->fullName = CleanTypeName(Description::kWrittenName);
    info->name = ShortName(info->fullName);
    info->type = typeid(T);

    using Base = typename Description::Base;
    if constexpr (!std::is_void_v<Base>) {
        static_assert(std::is_base_of_v<Base, T>, "REFLECT_DERIVED names a base the type does not derive from");
        static_assert(Reflected<Base>, "REFLECT_DERIVED needs its base reflected too: add REFLECT(Base, ...)");
        const TypeInfo& base = TypeOf<Base>();
        info->base = &base;
        // Going through T lets the compiler adjust the address, which matters when Base is not at
        // the start of T, as can happen with multiple inheritance.
        info->toBase = [](void* object) -> void* { return static_cast<Base*>(static_cast<T*>(object)); };
        // Inherited fields are copied with holder changed to this type, but locateInOwner still
        // expects the class that declared them. upcasts counts the toBase steps needed to get
        // there: a field of A has 0 in A, 1 in B derived from A, and 2 in C derived from B.
        for (FieldInfo field : base.fields) {
            field.holder = info.get();
            field.upcasts += 1;
            info->fields.push_back(std::move(field));
        }
    }

    FieldList<T> list(*info);
    Description::Describe(list);

    // For abstract types and those without a default constructor both pointers are left unset, so
    // callers must test create before using it, as Resources::Resolve does.
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        info->create = []() -> void* { return new T(); };
        info->destroy = [](void* object) { delete static_cast<T*>(object); };
    }
    if constexpr (std::is_base_of_v<Object, T>) {
        info->asObject = [](void* object) -> Object* { return static_cast<T*>(object); };
        // The incoming Object may be of another class, so this direction needs dynamic_cast and
        // gives null on a mismatch; asObject is a plain upcast that cannot fail.
        info->fromObject = [](Object* object) -> void* { return object ? dynamic_cast<T*>(object) : nullptr; };
    }
    return TypeRegistry::Register(std::move(info));
}

template <typename E>
const EnumInfo& BuildEnumInfo() {
    auto info = std::make_unique<EnumInfo>();
    info->fullName = CleanTypeName(EnumReflection<E>::kWrittenName);
    info->name = ShortName(info->fullName);
    info->type = typeid(E);
    EnumList<E> list(*info);
    EnumReflection<E>::Describe(list);
    return TypeRegistry::Register(std::move(info));
}

}  // namespace detail

template <typename T>
const TypeInfo& TypeOf() {
    static_assert(Reflected<T>,
                  "this type is not reflected: add REFLECT(Type, fields...) after the class, at global namespace");
    // The static makes the build run once, even with several threads, and later calls return the
    // same reference. Building T must not call TypeOf<T>() again, since re-entering the
    // initialisation of a local static is undefined.
    static const TypeInfo& info = detail::BuildTypeInfo<T>();
    return info;
}

template <typename E>
const EnumInfo& EnumOf() {
    static_assert(ReflectedEnum<E>,
                  "this enum is not reflected: add REFLECT_ENUM(Enum, values...) after it, at global namespace");
    static const EnumInfo& info = detail::BuildEnumInfo<E>();
    return info;
}

// The declared name of an enum value ("" for an undeclared one).
template <ReflectedEnum E>
std::string_view EnumName(E value) {
    // The value is widened to int64_t just as EnumList::Add stored it, so both sides of the lookup
    // compare alike.
    const auto* entry = EnumOf<E>().FindByValue(static_cast<int64_t>(value));
    return entry ? std::string_view(entry->name) : std::string_view();
}

// The value with this declared name, if there is one.
template <ReflectedEnum E>
std::optional<E> ParseEnum(std::string_view name) {
    const auto* entry = EnumOf<E>().FindByName(name);
    return entry ? std::optional<E>(static_cast<E>(entry->value)) : std::nullopt;
}

}  // namespace engine

// A preprocessor loop: CHAINFALL_FOR_EACH(m, data, a, b, c) -> m(data, a) m(data, b) m(data, c).
// Each step is one more rescan; each CHAINFALL_EXPAND level rescans four times as often as
// the one below it, so the five levels allow over 256 steps.
#define CHAINFALL_PARENS ()
#define CHAINFALL_EXPAND(...) CHAINFALL_EXPAND4(CHAINFALL_EXPAND4(CHAINFALL_EXPAND4(CHAINFALL_EXPAND4(__VA_ARGS__))))
#define CHAINFALL_EXPAND4(...) CHAINFALL_EXPAND3(CHAINFALL_EXPAND3(CHAINFALL_EXPAND3(CHAINFALL_EXPAND3(__VA_ARGS__))))
#define CHAINFALL_EXPAND3(...) CHAINFALL_EXPAND2(CHAINFALL_EXPAND2(CHAINFALL_EXPAND2(CHAINFALL_EXPAND2(__VA_ARGS__))))
#define CHAINFALL_EXPAND2(...) CHAINFALL_EXPAND1(CHAINFALL_EXPAND1(CHAINFALL_EXPAND1(CHAINFALL_EXPAND1(__VA_ARGS__))))
#define CHAINFALL_EXPAND1(...) __VA_ARGS__
// __VA_OPT__ makes an empty list expand to nothing, so a type can be reflected with no fields.
#define CHAINFALL_FOR_EACH(macro, data, ...) \
    __VA_OPT__(CHAINFALL_EXPAND(CHAINFALL_FOR_EACH_STEP(macro, data, __VA_ARGS__)))
// A macro cannot expand inside its own expansion, so the next step is delayed:
// CHAINFALL_FOR_EACH_AGAIN is not followed by a parenthesis until CHAINFALL_PARENS has expanded,
// and only the next rescan turns the pair into a new step. For the list a, b the first scan leaves
// macro(data, a) and the delayed call, the next gives macro(data, b), and the empty rest ends the
// loop.
#define CHAINFALL_FOR_EACH_STEP(macro, data, first, ...) \
    macro(data, first) __VA_OPT__(CHAINFALL_FOR_EACH_AGAIN CHAINFALL_PARENS(macro, data, __VA_ARGS__))
#define CHAINFALL_FOR_EACH_AGAIN() CHAINFALL_FOR_EACH_STEP

// For the type game::Item and the field score this yields list.Add<&game::Item::score>("score"),
// so the name used in content is the member's spelling and renaming the member changes it.
#define CHAINFALL_REFLECT_FIELD(Type, field) list.Add<&Type::field>(#field);
#define CHAINFALL_REFLECT_ENUM_VALUE(EnumType, value) list.Add(#value, EnumType::value);

// The specialisation is explicit, so its static member registered is initialised at start-up even
// if nothing uses it, and that calls TypeOf. Type must be complete here because Describe takes the
// addresses of its members. A type name containing a bare comma would be split into two macro
// arguments.
#define CHAINFALL_REFLECT_TYPE(Type, BaseType, ...)                                      \
    template <>                                                                          \
    struct engine::Reflection<Type> {                                                    \
        static constexpr bool kReflected = true;                                         \
        static constexpr const char* kWrittenName = #Type;                               \
        using Base = BaseType;                                                           \
        static void Describe([[maybe_unused]] ::engine::detail::FieldList<Type>& list) { \
            CHAINFALL_FOR_EACH(CHAINFALL_REFLECT_FIELD, Type, __VA_ARGS__)               \
        }                                                                                \
        static inline const ::engine::TypeInfo& registered = ::engine::TypeOf<Type>();   \
    };

// void as the base makes BuildTypeInfo skip the inheritance branch.
#define REFLECT(Type, ...) CHAINFALL_REFLECT_TYPE(Type, void, __VA_ARGS__)
#define REFLECT_DERIVED(Type, BaseType, ...) CHAINFALL_REFLECT_TYPE(Type, BaseType, __VA_ARGS__)

// Values are qualified with EnumType in the code but stored under their bare names, so content
// writes Color1 and not ItemsTypes::Color1.
#define REFLECT_ENUM(EnumType, ...)                                                         \
    template <>                                                                             \
    struct engine::EnumReflection<EnumType> {                                               \
        static constexpr bool kReflected = true;                                            \
        static constexpr const char* kWrittenName = #EnumType;                              \
        static void Describe([[maybe_unused]] ::engine::detail::EnumList<EnumType>& list) { \
            CHAINFALL_FOR_EACH(CHAINFALL_REFLECT_ENUM_VALUE, EnumType, __VA_ARGS__)         \
        }                                                                                   \
        static inline const ::engine::EnumInfo& registered = ::engine::EnumOf<EnumType>();  \
    };
