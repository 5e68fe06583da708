/*
 * Turns visibility callbacks into a shared count, an event and a flag.
 */
#include "game/items/visibility_listener.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace game {

void VisibilityListener::Awake() { spriteRenderer = GetComponent<engine::SpriteRenderer>(); }

void VisibilityListener::OnBecameVisible() {
    ++visibleItems;
    // Handlers run before the flag changes, so they still read the old value of visible.
    OnBecameVisib.Invoke(true);
    visible = true;
}

void VisibilityListener::OnBecameInvisible() {
    visibleItems = std::max(0, visibleItems - 1);
    OnBecameVisib.Invoke(false);
    visible = false;
}

}  // namespace game
