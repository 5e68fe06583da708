#pragma once
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace game {

// What the pool hands out: the copy and the generation it was handed out in. The copy is
// reused, so a callback or a list entry kept from one life must not act on the next one:
// keep the PooledObject, not the bare object, and go through current() when acting later.
struct PooledObject {
    engine::Ref<engine::GameObject> object;
    uint32_t generation = 0;

    // False for a failed request (the pool had nothing for the tag): callers check.
    explicit operator bool() const { return object != nullptr; }
    engine::GameObject* operator->() const { return object.operator->(); }
    engine::GameObject* get() const { return object.get(); }

    // Still the life it was handed out for: not destroyed, not returned to the pool (inactive),
    // and not handed out again since.
    bool IsCurrent() const;
    // The object while IsCurrent(), else null.
    engine::GameObject* current() const { return IsCurrent() ? object.get() : nullptr; }
};

}  // namespace game
