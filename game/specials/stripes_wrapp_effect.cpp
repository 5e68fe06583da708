/*
 * Builds the ring from its template and sets the top arrow's drawing order, both just once, on
 * waking.
 */
#include "game/specials/stripes_wrapp_effect.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace game {

void StripesWrappEffect::Awake() {
    if (bombSelection1) {
        auto made = engine::InstantiateTemplate(*bombSelection1, transform());
        if (made) {
            engine::Transform* ring = made.value()->transform();
            made.value()->SetName(kRingName);
            ring->SetLocalPosition({0.0f, 0.0f, 0.0f});
            ring->SetLocalScale({kRingScale, kRingScale, kRingScale});
        } else {
            engine::Log::Error("StripesWrappEffect: cannot build '{}': {}", bombSelection1->file,
                               made.error().ToString());
        }
    }
    // An item sprite at order 5 puts the arrow at 4; this class does not follow a later change of
    // the sprite's order.
    if (topArrow && itemSprite) topArrow->sortingOrder = itemSprite->sortingOrder - 1;
}

}  // namespace game
