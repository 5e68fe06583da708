#include "game/items/i_poolable_component.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/items/i_poolable.h"

namespace game {

void IPoolableComponent::Awake() { justPooled = false; }

void IPoolableComponent::OnDisable() {
    // Back in the pool: the flag belongs to the life that just ended, and the routine that
    // would have cleared it stops with the object.
    justPooled = false;
}

void IPoolableComponent::SetupFromPool(engine::Vector2 position) {
    transform()->SetPosition({position.x, position.y, 0.0f});
    if (auto* collider = GetComponent<engine::Collider2D>()) collider->SetEnabled(true);
    // Sticked items are to come back with a static body; that needs IStickableComponent,
    // which the item model brings. Until then every pooled body comes back dynamic.
    if (auto* body = GetComponent<engine::Rigidbody2D>()) {
        body->SetBodyType(engine::RigidbodyType2D::Dynamic);
        body->SetSimulated(true);
    }
    for (IPoolable* poolable : GetComponents<IPoolable>()) poolable->OnGetFromPool(position);
    justPooled = true;
    ++setups_;
    if (gameObject()->activeInHierarchy()) StartCoroutine(EndJustPooled(setups_));
}

engine::Routine IPoolableComponent::EndJustPooled(uint32_t setup) {
    co_await engine::WaitForSeconds{kJustPooledSeconds};
    // A later SetupFromPool started its own two seconds.
    if (setup == setups_) justPooled = false;
}

}  // namespace game
