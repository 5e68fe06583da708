#pragma once
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/items/item_physics_manger.h"

namespace game {

// Wakes many items without waking them all in one frame: the first at once, then ten at a
// time every half second. One per level; the level controller adds it when the level starts.
class PhysicsOptimizer : public engine::Behaviour {
public:
    static constexpr int kBatch = 10;
    static constexpr float kPauseSeconds = 0.5f;

    // The live optimizer; a second one destroys its own object.
    inline static engine::Ref<PhysicsOptimizer> THIS;

    // Every item ever handed to WakeItems, in order.
    std::vector<engine::Ref<ItemPhysicsManger>> itemsQueue;

    // lifecycle
    void Awake() override;

    // Adds the items to the queue and starts a pass that wakes the whole queue from its start:
    // entry 0, a pause, entries 1 to 10, a pause, 11 to 20, and so on. Entries whose item has
    // gone or is back in the pool are passed over.
    void WakeItems(std::vector<ItemPhysicsManger*> items);

private:
    engine::Routine WakePass();
};

}  // namespace game
