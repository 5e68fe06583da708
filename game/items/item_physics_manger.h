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

// The per-item physics controller: it finds the item's body, collider and pool component when
// created, takes part in hits without reacting to them, and answers the item model's questions
// about sticks and locks. It never puts an item to sleep or wakes it, so items are plain
// dynamic bodies and the counters and flags below keep whatever callers write into them.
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
    // No item is ever locked; callers that ask get false.
    bool IsLocked() const { return false; }
};

}  // namespace game
