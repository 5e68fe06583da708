#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/serial/reflect.h"

namespace game {

// Wooden sticks nailed across an item: while it has any it does not move (static body), and
// each destroy step that reaches it removes one stick instead of destroying it. One stick shows
// the horizontal stick object, two show both.
class IStickableComponent : public engine::Behaviour {
public:
    // authored
    int stickCounts = 0;  // sticks left; 0..2 are drawn
    engine::Ref<engine::GameObject> stickVertical;
    engine::Ref<engine::GameObject> stickHorizontal;

    // The count last drawn; -1 so the first display always runs.
    int currentStickes = -1;
    // The item's body, fetched on every display.
    engine::Ref<engine::Rigidbody2D> itemBody;

    // lifecycle
    void Awake() override;

    bool IsSticked() const { return stickCounts > 0; }
    // One stick less (none below 0), then the display follows.
    void DecreaseStick();

    // Whether an object carries sticks right now: the pool and the item physics give such an
    // object a static body wherever they would make it dynamic.
    static bool IsSticked(const engine::GameObject& object);

private:
    void UpdateDisplay();
};

}  // namespace game

REFLECT(game::IStickableComponent, stickCounts, stickVertical, stickHorizontal)
