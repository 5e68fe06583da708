#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/items/i_hittable.h"
#include "game/items/i_poolable_component.h"

namespace game {

class Camera2DFollow;

// The per-item physics controller. On levels taller than the screen the game, not the physics
// engine, decides which items sleep: a resting item becomes a static body and is woken (made
// dynamic again) when its support goes or something moves beneath it, so tall levels only
// simulate what can move. It also answers the item model's questions about what the item is.
class ItemPhysicsManger : public engine::Behaviour, public IHittable {
public:
    // Wakes counted at once while the level scrolls; further wakes are flagged (waitWake)
    // and retried by the item's next check.
    static constexpr int kMaxCountedWakes = 40;

    // Bodies counted as woken, shared by all items.
    inline static int activeBodies = 0;
    // A world position below which items are woken after a move; shared by all items.
    inline static engine::Vector2 LowerDinamicTreshold;

    engine::Ref<engine::Rigidbody2D> body;
    engine::Ref<engine::Collider2D> collid;
    engine::Ref<Camera2DFollow> camera;
    engine::Ref<IPoolableComponent> iPoolable;
    float startTime = 0.0f;  // game time of the last counted wake
    bool forced = false;     // a sleep state imposed from outside; the automatic rule keeps off
    bool waitWake = false;   // the last wake was not counted: too many bodies awake
    bool visible = false;    // the item's sprite is on screen

    // lifecycle
    void Awake() override;

    // Sleep makes the body static and counts one woken body less. Waking makes it dynamic
    // (static for a sticked item) and counts it, unless the level scrolls and the count has
    // reached kMaxCountedWakes: then the wake is flagged in waitWake and not counted.
    void SetSleep(bool sleep);
    // A sleep state the automatic rule then leaves alone.
    void SetSleepForced(bool sleep);
    // Wakes the item and sets its velocity (the generators' launch of new items).
    void SetForce(engine::Vector2 force);
    // Wakes every asleep item above this one (below it when the level is played upwards).
    void PullAbove();
    // The items a 2 x 2 box cast 20 units up from this one meets on the "Item" layer (down when
    // the camera's direction is negative), beyond this item in that direction, in hit order.
    std::vector<ItemPhysicsManger*> GetItemsAbove() const;
    // Whether something holds the item up: a non-trigger collider within radius 1 whose
    // position lies more than 1 unit below the item. Touching the "Water" layer never holds.
    bool GetColliderBelow() const;

    // IHittable: the physics component takes part in a hit without reacting to it.
    void Hit(engine::Vector2 position, std::function<void()> callback) override;

    // What the item is, by the components it carries.
    bool IsSecret() const;
    bool IsGiftBox() const;
    bool IsNestedBig() const;
    bool IsNestedSmall() const;
    // Whether the item carries sticks at all, whatever their count.
    bool IsSticked() const;
    // No item is ever locked; callers that ask get false.
    bool IsLocked() const { return false; }

private:
    bool CarriesComponentNamed(std::initializer_list<std::string_view> typeNames) const;
    bool LevelScrolls() const;
};

}  // namespace game
