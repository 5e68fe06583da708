#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/serial/type_info.h"

namespace engine {

// Every reflected type and enum of the program, by name and by C++ type. Content names types
// by their short name ("ItemPhysicsManger"); the qualified name ("game::ItemPhysicsManger")
// always works and is the only one that does when two namespaces use the same short name.
class TypeRegistry {
public:
    static const TypeInfo* FindByName(std::string_view name);
    static const TypeInfo* FindByType(std::type_index type);
    static const EnumInfo* FindEnumByName(std::string_view name);
    static const EnumInfo* FindEnumByType(std::type_index type);
    static std::vector<const TypeInfo*> All();

    // Used by TypeOf<T>() / EnumOf<E>(); a second registration of the same C++ type returns
    // the first one.
    static const TypeInfo& Register(std::unique_ptr<TypeInfo> type);
    static const EnumInfo& Register(std::unique_ptr<EnumInfo> type);
};

namespace detail {
// "game :: ItemPhysicsManger" -> "game::ItemPhysicsManger" (the macro stringises what it was given).
std::string CleanTypeName(std::string_view written);
// "game::ItemPhysicsManger" -> "ItemPhysicsManger"; namespaces inside template arguments stay.
std::string ShortName(std::string_view fullName);
}  // namespace detail

}  // namespace engine
