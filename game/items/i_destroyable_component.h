#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"
#include "engine/serial/reflect.h"
#include "game/items/i_hittable.h"
#include "game/items/i_poolable.h"

namespace game {

class GeneratorItems;
class IHighlightableComponent;
class Item;
class ItemPhysicsManger;
class ItemSound;

// Everything that can be destroyed on the field carries one, and every hit on such an object
// comes in through Hit: a chain item's, a striped line's, a bomb's, the hammer's. The hit
// clears the selection look, lets a selectable object damage the colourless obstacles next to
// it, and hands the hit to each behaviour of the object (IHittable). Each behaviour runs the
// destroy step when its own reaction is done; the step lets health and sticks absorb it, and
// otherwise counts the object for the generators around it, shows the destroy effects, wakes
// the items above it, plays the destroy sound and returns the object to the pool.
class IDestroyableComponent : public engine::Behaviour, public IPoolable {
public:
    static constexpr const char* kExplosionTag = "explosion1";
    static constexpr float kAroundRadius = 1.0f;
    // Objects carrying these are hit without hitting their neighbours.
    static constexpr std::string_view kSecretTypes[] = {"SecretItem", "SecretItemHard"};
    // On an object carrying this only its first behaviour takes the hit.
    static constexpr std::string_view kMulticolorType = "Multicolor";

    // authored
    int score = 10;                // what the object adds to a chain's score
    std::string destroyEffectTag;  // pool tag of an extra destroy effect; empty for none

    // The object has been destroyed in its current life; cleared when the pool hands it out.
    bool destroyed = false;
    // The move during which the pool handed the object out: it cannot be hit in that move
    // while the level is being played.
    std::optional<int> forbidMoveID;

    // found at the first frame (or by the first hit, if that comes sooner)
    std::vector<engine::Ref<GeneratorItems>> spawners;  // every generator in the scene then
    engine::Ref<game::ItemSound> ItemSound;
    // The behaviours of the object itself, in component order; the first hit narrows them.
    std::vector<engine::Ref<IHittable>> hittable;
    engine::Ref<IHighlightableComponent> ihighlightableComponent;
    engine::Ref<Item> item;
    engine::Ref<ItemPhysicsManger> itemPhysicsEditor;

    // lifecycle
    void Start() override;

    // The hit entry point. Nothing happens to an inactive or destroyed object, to one handed
    // out during the current move while the level is played, to one without a selection look,
    // nor to one whose DestroyAround is under way (its neighbour hitting it back). With
    // showEffect the destroy effects show; with pullItemAbove the items above wake.
    void Hit(engine::Vector2 position, bool showEffect = true, bool pullItemAbove = true);
    // Hits every other destroyable object without a colour within kAroundRadius (the
    // obstacles, not the coloured items), from this object's position, with effects and
    // without waking what lies above them; then runs the callback.
    void DestroyAround(std::function<void()> callback = {});

    // IPoolable
    void OnGetFromPool(engine::Vector2 position) override;

private:
    // RAII: marks the object's DestroyAround as under way.
    class AroundGuard;

    void LookUp();
    bool IsSecret() const;
    void FinishHit(engine::Vector2 position, bool showEffect, bool pullItemAbove);
    // On a multicolour object only its first behaviour stays.
    void NarrowHittable();
    // What each behaviour calls when it is done with the hit. It acts only in the life it was
    // made for: a late call from an earlier life must not destroy the reused object.
    std::function<void()> DestroyStepFor(bool showEffect, bool pullItemAbove);
    void DestroyStep(bool showEffect, bool pullItemAbove);
    uint32_t Life() const;
    void CountForSpawners(engine::Vector2 at) const;
    static void ShowEffect(std::string_view tag, engine::Vector2 at);

    bool lookedUp_ = false;
    bool aroundUnderWay_ = false;
};

}  // namespace game

REFLECT(game::IDestroyableComponent, score, destroyEffectTag)
