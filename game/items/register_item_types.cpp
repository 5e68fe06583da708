#include "game/items/register_item_types.h"

#include "engine/core/component_type.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/serial/reflect.h"
#include "game/items/auto_destructor.h"
#include "game/items/generator_items.h"
#include "game/items/generator_settings.h"
#include "game/items/i_colorable_component.h"
#include "game/items/i_destroyable_component.h"
#include "game/items/i_healthable_component.h"
#include "game/items/i_highlightable_component.h"
#include "game/items/i_poolable_component.h"
#include "game/items/i_stickable_component.h"
#include "game/items/falling_action.h"
#include "game/items/item.h"
#include "game/items/item_anim_events.h"
#include "game/items/item_physics_manger.h"
#include "game/items/item_sound.h"
#include "game/items/item_type.h"
#include "game/items/object_pooler.h"
#include "game/items/physics_optimizer.h"
#include "game/items/pooler_scriptable.h"
#include "game/items/visibility_listener.h"
#include "game/playfield/game_layers.h"
#include "game/specials/register_specials_types.h"

namespace game {

void RegisterItemTypes() {
    // Item templates sit on the "Item" layer.
    NameGameLayers();
    engine::ComponentTypeOf<ObjectPooler>();
    engine::ComponentTypeOf<IPoolableComponent>();
    engine::TypeOf<PoolerScriptable>();
    engine::TypeOf<ObjectPoolItem>();
    engine::ComponentTypeOf<Item>();
    engine::ComponentTypeOf<IColorableComponent>();
    engine::ComponentTypeOf<IHighlightableComponent>();
    engine::ComponentTypeOf<IDestroyableComponent>();
    engine::ComponentTypeOf<ItemPhysicsManger>();
    engine::ComponentTypeOf<ItemSound>();
    engine::ComponentTypeOf<IHealthableComponent>();
    engine::ComponentTypeOf<IStickableComponent>();
    engine::ComponentTypeOf<ItemAnimEvents>();
    engine::ComponentTypeOf<VisibilityListener>();
    engine::ComponentTypeOf<PhysicsOptimizer>();
    engine::ComponentTypeOf<FallingAction>();
    engine::ComponentTypeOf<AutoDestructor>();
    engine::TypeOf<StripedItem>();
    engine::ComponentTypeOf<GeneratorItems>();
    engine::TypeOf<GeneratorSettings>();
    engine::TypeOf<GenItem>();
    engine::EnumOf<ItemType>();
    engine::EnumOf<ItemsTypes>();
    // Every item template has a body and a circle, obstacles and the goal line a box; naming
    // them here lets the templates load wherever the item types are registered.
    engine::ComponentTypeOf<engine::Rigidbody2D>();
    engine::ComponentTypeOf<engine::CircleCollider2D>();
    engine::ComponentTypeOf<engine::BoxCollider2D>();
    // Every item template carries a wave mover, and the pool makes explosion waves.
    RegisterSpecialsTypes();
}

}  // namespace game
