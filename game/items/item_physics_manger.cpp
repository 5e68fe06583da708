#include "game/items/item_physics_manger.h"

#include "game/items/i_stickable_component.h"

namespace game {

void ItemPhysicsManger::Awake() {
    body = GetComponent<engine::Rigidbody2D>();
    collid = GetComponent<engine::Collider2D>();
    iPoolable = GetComponent<IPoolableComponent>();
}

void ItemPhysicsManger::Hit(engine::Vector2 /*position*/, std::function<void()> /*callback*/) {}

bool ItemPhysicsManger::IsSticked() const { return GetComponent<IStickableComponent>() != nullptr; }

}  // namespace game
