/*
 * Hands the animation's end event to `item`; without one, drops it.
 */
#include "game/items/item_anim_events.h"

#include "game/items/item.h"

namespace game {

void ItemAnimEvents::SetAnimationDestroyingFinished() {
    if (item) item->SetAnimationDestroyingFinished();
}

}  // namespace game
