#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/vector2.h"
#include "game/items/i_highlightable_component.h"
#include "game/items/order_keeper.h"

namespace game {

// Swings an item's picture (its first child) out and back when an explosion wave passes: the
// body and the physics stay where they are, only the visual moves. Every item template carries
// one. While a swing runs the item draws on the "Item1" layer, above its neighbours.
class MoveWave : public engine::Behaviour {
public:
    static constexpr const char* kSwingLayer = "Item1";

    // state
    engine::Ref<IHighlightableComponent> iHighlightableComponent;  // looked up when created
    bool animationGoing = false;                                   // a swing runs

    // lifecycle
    void Awake() override;

    // Swings the picture from pos1 to pos2 and back (both in the item's own local space) in
    // `duration` seconds, after waiting delayBetweenWaves seconds for each row of distance.
    // A push that moves it nowhere is not swung. A second wave while one runs swings too.
    void StartMove(engine::Vector2 pos1, engine::Vector2 pos2, int row, float delayBetweenWaves, float duration);
    void AnimFinished() { animationGoing = false; }

private:
    engine::Routine Swing(engine::Vector2 pos1, engine::Vector2 pos2, int row, float delayBetweenWaves, float duration);
    void EndSwing();

    // The item's sprite renderers and their layers as the item was made.
    OrderKeeper layerKeeper_;
};

}  // namespace game
