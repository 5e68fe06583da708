/*
 * Compares type names one component at a time, so a subclass registered under another name does
 * not match.
 */
#include "game/items/component_by_name.h"

#include "engine/core/component.h"

namespace game {

bool CarriesComponentNamed(const engine::GameObject& object, std::string_view typeName) {
    for (const engine::Component* component : object.GetComponents<engine::Component>())
        if (component->typeName() == typeName) return true;
    return false;
}

}  // namespace game
