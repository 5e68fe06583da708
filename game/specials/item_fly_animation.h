#pragma once
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/serial/reflect.h"
#include "game/items/i_colorable_component.h"
#include "game/items/order_keeper.h"

namespace game {

// Flies an item onto another item of the field and puts it in that item's place (the striped
// items a gift box releases). The flight takes 0.8 s: the item grows to twice its size,
// spins 10 degrees a frame and is out of the simulation, so nothing collides with it or
// finds it. On arrival it clears the spot, then shrinks back with a small bounce over 1 s; it
// rejoins the simulation halfway through (FlyStop) and is dynamic again at the end.
//
// The flight routine runs on the item, so deactivating the item ends it; the curve waits it
// starts run on the level controller and finish on their own.
class ItemFlyAnimation : public engine::Behaviour {
public:
    static constexpr float kFlightSeconds = 0.8f;
    static constexpr float kTurnDegreesPerFrame = 10.0f;
    static constexpr float kLandingRadius = 0.4f;
    static constexpr float kShrinkSeconds = 1.0f;
    // Into the shrink, the item is released into the simulation.
    static constexpr float kReleaseSeconds = 0.5f;
    static constexpr float kBounceDivisor = 1.5f;

    // The item being flown onto; its position is read once, when the flight starts.
    engine::Ref<IColorableComponent> itemTarget;
    // The flying item's renderers, lifted for the flight.
    OrderKeeper layerKeeper;

    // The flights under way, each added at its start and removed at its very end.
    inline static std::vector<engine::Ref<ItemFlyAnimation>> listFlyActive;

    // lifecycle
    // A deactivated item has left its flight: it is no longer listed, the curve waits still
    // running on the level controller no longer touch it, and it has its own size, layers
    // and simulation back.
    void OnDisable() override;

    // Starts the flight onto `item`. `index` 0 flies on the sorting layer "Item3", any other
    // on "Level2", so two items released together do not cross each other's drawing.
    void FlyTo(IColorableComponent* item, int index);
    // Ends the visual part: layers back, into the simulation, the items above woken.
    void FlyStop();

    // The scale the item had when its last flight began.
    engine::Vector3 savedScale() const { return savedScale_; }

private:
    engine::Routine Fly(engine::Vector2 from, engine::Vector2 to);
    void ClearLandingSpot();
    void LeaveFlyActive();
    // The flight `flight` is still the one this item is on.
    bool OnFlight(int flight) const { return flying_ && flight_ == flight; }

    engine::Vector3 savedScale_{1.0f, 1.0f, 1.0f};
    int flight_ = 0;
    bool flying_ = false;
};

}  // namespace game

REFLECT(game::ItemFlyAnimation)
