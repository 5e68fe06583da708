#pragma once
#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/items/i_hittable.h"
#include "game/items/i_poolable_component.h"

namespace game {

class Camera2DFollow;

// The per-item physics controller. On levels taller than the screen resting items are put to
// sleep (static bodies) and woken when what holds them up goes, so only what can move is
// simulated; on other levels items simply stay dynamic.
//
// Here are its data, its part in hits (none: it takes the hit without reacting) and the
// queries by component the item model answers. The settle routine, sleeping and waking, the
// visibility relay and waking the items above come with item physics and sleeping; until then
// items are plain dynamic bodies.
class ItemPhysicsManger : public engine::Behaviour, public IHittable {
public:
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

    // IHittable: the physics component takes part in a hit without reacting to it.
    void Hit(engine::Vector2 position, std::function<void()> callback) override;

    // Whether the item carries sticks at all, whatever their count.
    bool IsSticked() const;
    // Locked items do not exist any more; kept for the callers that ask.
    bool IsLocked() const { return false; }
};

}  // namespace game
