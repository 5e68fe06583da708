/*
 * Asks the engine for the type records of the pool's two components and two data types in one
 * call, discarding the returned values.
 */
#include "game/items/item_components.h"

#include "engine/core/component_type.h"
#include "engine/serial/reflect.h"
#include "game/items/i_poolable_component.h"
#include "game/items/object_pooler.h"
#include "game/items/pooler_scriptable.h"

namespace game {

void RegisterItemComponents() {
    engine::ComponentTypeOf<ObjectPooler>();
    engine::ComponentTypeOf<IPoolableComponent>();
    engine::TypeOf<PoolerScriptable>();
    engine::TypeOf<ObjectPoolItem>();
}

}  // namespace game
