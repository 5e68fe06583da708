#pragma once
#include <string_view>

#include "engine/core/game_object.h"

namespace game {

// Whether the object carries a component whose registered type name is `typeName`. Special
// item components are content types: code that only needs to know whether an object is one
// asks by name instead of linking the type in.
bool CarriesComponentNamed(const engine::GameObject& object, std::string_view typeName);

}  // namespace game
