#include "game/items/physics_optimizer.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace game {

void PhysicsOptimizer::Awake() {
    if (THIS && THIS.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    THIS = this;
}

void PhysicsOptimizer::WakeItems(std::vector<ItemPhysicsManger*> items) {
    for (ItemPhysicsManger* item : items) itemsQueue.emplace_back(item);
    StartCoroutine(WakePass());
}

engine::Routine PhysicsOptimizer::WakePass() {
    // By index: a later WakeItems may grow the queue while this pass waits.
    for (size_t i = 0; i < itemsQueue.size(); ++i) {
        const engine::Ref<ItemPhysicsManger> item = itemsQueue[i];
        // An item back in the pool is not on the field; waking it would count a body that is not there.
        if (item && item->gameObject()->activeInHierarchy()) item->SetSleep(false);
        if (i % kBatch == 0) co_await engine::WaitForSeconds{kPauseSeconds};
    }
}

}  // namespace game
