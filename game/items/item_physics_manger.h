#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/vector2.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/raycast_hit_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/items/i_hittable.h"
#include "game/items/i_poolable_component.h"
#include "game/items/visibility_listener.h"

namespace game {

class Camera2DFollow;

// The per-item physics controller. On levels taller than the screen the game, not the physics
// engine, decides which items sleep: a resting item becomes a static body and is woken (made
// dynamic again) when its support goes or something moves beneath it, so tall levels only
// simulate what can move. An item that leaves the screen sleeps too. It also answers the item
// model's questions about what the item is.
//
// The settle check runs every 0.2 s while the item is enabled, and only while physics runs,
// the level is being played, the item was not just handed out by the pool and no sleep state
// is forced on it. On a level that fits the screen its first such check makes the item
// dynamic for good; on a scrolling level a moving item that has come to rest sleeps, a
// still-moving one on screen wakes the items above it, and an asleep one on screen wakes when
// a wake was held back or nothing holds it up any more (GetColliderBelow). Off screen an item only ever goes to sleep, once it has come to rest.
class ItemPhysicsManger : public engine::Behaviour, public IHittable {
public:
    // Wakes counted at once while the level scrolls; further wakes are flagged (waitWake)
    // and retried by the item's next check.
    static constexpr int kMaxCountedWakes = 40;
    static constexpr float kSettleSeconds = 0.2f;
    // A counted wake protects the item from sleeping again for this long.
    static constexpr float kWakeGraceSeconds = 0.2f;
    static constexpr float kRestSpeed = 0.05f;   // slower than this, a woken item is at rest
    static constexpr float kMovingSpeed = 0.2f;  // faster than this, it wakes the items above

    // Bodies counted as woken, shared by all items.
    inline static int activeBodies = 0;
    // A world position below which items are woken after a move; shared by all items. Each
    // item made sets it to 900 units away in the play direction.
    inline static engine::Vector2 LowerDinamicTreshold;

    engine::Ref<engine::Rigidbody2D> body;
    engine::Ref<engine::Collider2D> collid;
    engine::Ref<Camera2DFollow> camera;
    engine::Ref<IPoolableComponent> iPoolable;
    double startTime = 0.0;  // game time of the last counted wake
    bool forced = false;     // a sleep state imposed from outside; the automatic rule keeps off
    bool waitWake = false;   // the last wake was not counted: too many bodies awake
    bool visible = false;    // the item's sprite is on screen
    // On the object of the item's first sprite renderer (a child); tells when it is on screen.
    engine::Ref<VisibilityListener> visibleListener;

    // lifecycle
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Sleep makes the body static and counts one woken body less. Waking makes it dynamic
    // and counts it, unless the level scrolls and the count has reached kMaxCountedWakes:
    // then the wake is flagged in waitWake and not counted. A sticked item stays static and is
    // not counted, since it never wakes.
    void SetSleep(bool sleep);
    // A sleep state the automatic rule then leaves alone.
    void SetSleepForced(bool sleep);
    // Wakes the item and sets its velocity (the generators' launch of new items).
    void SetForce(engine::Vector2 force);
    // Wakes every asleep item above this one (below it when the level is played upwards).
    void PullAbove();
    // The items a 2 x 2 box cast 20 units up from this one meets on the "Item" layer (down when
    // the camera's direction is negative), beyond this item in that direction, in hit order.
    std::vector<ItemPhysicsManger*> GetItemsAbove() const { return FindItemsAbove(false); }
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
    // Room for this many colliders near the item before its support check grows its list.
    static constexpr size_t kNearbyStart = 16;

    // Room for this many hits above the item before its query grows its list: about as many
    // items as its 2 x 22 unit sweep can hold.
    static constexpr size_t kAboveStart = 64;

    // GetItemsAbove's items, in a list of the item's own that the next call overwrites: a
    // moving item asks this every few frames, and a settling pile would otherwise allocate.
    // `asleepOnly` keeps only the asleep (static) ones, in the same order; the others are not
    // even measured, and most of a settling pile is awake.
    const std::vector<ItemPhysicsManger*>& FindItemsAbove(bool asleepOnly) const;
    bool CarriesComponentNamed(std::initializer_list<std::string_view> typeNames) const;
    bool LevelScrolls();
    // The settle rule may act now: the level is being played with physics on, and nothing
    // holds the item's state.
    bool MayChangeState() const;
    // Woken long enough ago and slower than kRestSpeed.
    bool CameToRest() const;
    void OnVisibilityChanged(bool isVisible);
    engine::Routine Settle();

    mutable std::vector<engine::Collider2D*> nearby_;  // GetColliderBelow's query results
    mutable std::vector<engine::RaycastHit2D> aboveHits_;  // FindItemsAbove's query results
    mutable std::vector<ItemPhysicsManger*> above_;        // and its answer
};

}  // namespace game
