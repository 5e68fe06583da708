#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "game/items/i_highlightable_component.h"

namespace game {

// What the chain resolution waits on before it calls the move over: it keeps waiting while
// any selectable item that was on the field when it was made still falls. An item stops
// counting once it is gone, back in the pool (or out of it again as another item), or out of
// the physics world (inactive, unsimulated), so a wait always ends once the field is still.
class WaitWhileFall {
public:
    // Faster than this (units per second) is falling.
    static constexpr float kFallingSpeed = 1.0f;

    // Captures every active selectable item in the scene.
    WaitWhileFall();

    std::vector<engine::Ref<IHighlightableComponent>> items;

    bool keepWaiting() const;

private:
    bool StillFalling(size_t index) const;

    std::vector<uint32_t> lives_;  // each item's pool generation when captured; 0 if not pooled
};

}  // namespace game
