/*
 * Takes a snapshot of the selectable items and their pool generations, then tests the entries
 * afresh on each keepWaiting call. The two lists run in parallel, so an index must mean the same
 * item in both.
 */
#include "game/items/wait_while_fall.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/items/i_poolable_component.h"

namespace game {
namespace {

uint32_t LifeOf(const engine::GameObject& object) {
    const auto* stamp = object.GetComponent<IPoolableComponent>();
    return stamp ? stamp->generation() : 0;
}

}  // namespace

WaitWhileFall::WaitWhileFall() {
    for (IHighlightableComponent* item : engine::FindObjectsOfType<IHighlightableComponent>()) {
        if (!item->selectable) continue;
        items.emplace_back(item);
        lives_.push_back(LifeOf(*item->gameObject()));
    }
}

bool WaitWhileFall::keepWaiting() const {
    for (size_t i = 0; i < items.size(); ++i)
        if (StillFalling(i)) return true;
    return false;
}

bool WaitWhileFall::StillFalling(size_t index) const {
    const IHighlightableComponent* item = items[index].get();
    if (!item) return false;
    const engine::GameObject& object = *item->gameObject();
    // Back in the pool, or handed out again since: not the item that was falling.
    if (!object.activeInHierarchy() || LifeOf(object) != lives_[index]) return false;
    const auto* body = object.GetComponent<engine::Rigidbody2D>();
    if (!body || !body->simulated || !body->inWorld()) return false;
    // Comparing squares avoids a square root. Direction does not matter: an item moving up at 2
    // gives 4 > 1 and keeps the wait going, while a speed of exactly 1 counts as still.
    return body->velocity().sqrMagnitude() > kFallingSpeed * kFallingSpeed;
}

}  // namespace game
