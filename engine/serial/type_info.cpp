/*
 * Answers questions about reflection descriptions: a field by name, an enum entry by name or
 * value, a type's ancestry, and a field's address inside an object. The searches by name or value
 * are linear, return the first match and give null when there is none.
 */
#include "engine/serial/type_info.h"

namespace engine {

std::string_view FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Int:
            return "Int";
        case FieldKind::Float:
            return "Float";
        case FieldKind::Bool:
            return "Bool";
        case FieldKind::String:
            return "String";
        case FieldKind::Enum:
            return "Enum";
        case FieldKind::Color:
            return "Color";
        case FieldKind::Vector2:
            return "Vector2";
        case FieldKind::Vector3:
            return "Vector3";
        case FieldKind::List:
            return "List";
        case FieldKind::Record:
            return "Record";
        case FieldKind::ObjectRef:
            return "ObjectRef";
        case FieldKind::AssetRef:
            return "AssetRef";
    }
    return "?";
}

void* FieldInfo::Locate(void* object) const {
    const TypeInfo* type = holder;
    for (int i = 0; i < upcasts; ++i) {
        // toBase belongs to the current type, so the pointer is converted before type moves on.
        // With upcasts 2 and a chain C, B, A, C's toBase runs, then B's, and locateInOwner
        // receives the A.
        object = type->toBase(object);
        type = type->base;
    }
    return locateInOwner(object);
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const auto& field : fields)
        if (field.name == fieldName) return &field;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    // Types are compared by address, which works because the registry keeps one TypeInfo per C++
    // type.
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

const EnumInfo::Entry* EnumInfo::FindByName(std::string_view valueName) const {
    for (const auto& entry : entries)
        if (entry.name == valueName) return &entry;
    return nullptr;
}

const EnumInfo::Entry* EnumInfo::FindByValue(int64_t value) const {
    for (const auto& entry : entries)
        if (entry.value == value) return &entry;
    return nullptr;
}

}  // namespace engine
