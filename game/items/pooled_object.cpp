/*
 * Checks a kept handle against the generation its object is stamped with now.
 */
#include "game/items/pooled_object.h"

#include "game/items/i_poolable_component.h"

namespace game {

bool PooledObject::IsCurrent() const {
    engine::GameObject* o = object.get();
    if (!o || !o->activeSelf()) return false;
    const auto* stamp = o->GetComponent<IPoolableComponent>();
    // Generation 0 never counts as current, even against a stamp of 0.
    return stamp && generation != 0 && stamp->generation() == generation;
}

}  // namespace game
