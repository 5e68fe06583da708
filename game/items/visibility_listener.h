#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/render/sprite_renderer.h"

namespace game {

// Sits on the object of an item's first sprite renderer and passes the renderer's visibility
// changes on to the item's physics controller (which lets items that leave the screen sleep),
// counting the listeners on screen as it goes.
class VisibilityListener : public engine::Behaviour {
public:
    // Listeners currently visible, over all items.
    inline static int visibleItems = 0;

    bool visible = false;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    // Raised with true when the renderer comes into view and with false when it leaves.
    engine::Event<bool> OnBecameVisib;

    // lifecycle
    void Awake() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;
};

}  // namespace game
