#include "game/items/i_poolable_component.h"

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/core/level_manager.h"
#include "game/items/i_destroyable_component.h"
#include "game/items/i_poolable.h"
#include "game/items/i_stickable_component.h"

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
    // A sticked item does not move, so it comes back with a static body.
    if (auto* body = GetComponent<engine::Rigidbody2D>()) {
        body->SetBodyType(IStickableComponent::IsSticked(*gameObject()) ? engine::RigidbodyType2D::Static
                                                                        : engine::RigidbodyType2D::Dynamic);
        body->SetSimulated(true);
    }
    for (IPoolable* poolable : GetComponents<IPoolable>()) poolable->OnGetFromPool(position);
    // The newcomer cannot be hit during the move that produced it (while the level is played).
    if (engine::Application::isPlaying() && LevelManager::THIS)
        if (auto* destroyable = GetComponent<IDestroyableComponent>())
            destroyable->forbidMoveID = LevelManager::THIS->moveID;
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
