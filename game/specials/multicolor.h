#pragma once
#include <functional>
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/serial/object_template.h"
#include "engine/serial/reflect.h"
#include "game/items/i_hittable.h"
#include "game/items/i_poolable.h"
#include "game/items/item_markers.h"

namespace game {

// The multicolour item: it has no colour of its own, so it joins a chain of any colour, and
// when it is hit it destroys, one after another, every item on screen of the colour the
// player chained last, with a bolt of lightning to each. Its own destruction goes on only
// after the whole sweep.
class Multicolor : public engine::Behaviour, public IHittable, public ISpecial, public IPoolable {
public:
    // One item every this many seconds.
    static constexpr float kSweepStepSeconds = 0.1f;

    // authored
    // The bolt drawn to each item the sweep destroys: a Lightning with a line renderer.
    std::shared_ptr<engine::ObjectTemplate> LightningTemplate;

    // Set by the first hit of a life, cleared when the pool hands the item out: a second hit
    // (a cross-shaped stripe lists the item twice) must not start a second sweep.
    bool destroyed = false;

    // lifecycle
    // Whenever it comes on the field the item is colourless, whatever the pool or the level
    // data gave its colour part.
    void OnEnable() override;

    // IHittable: sweeps the colour the selection chained last (read now), then runs the callback.
    void Hit(engine::Vector2 position, std::function<void()> callback) override;
    // IPoolable
    void OnGetFromPool(engine::Vector2 position) override;

    // A bolt from pos1 to pos2: the template made at the origin, told where to strike.
    void CreateLightning(engine::Vector3 pos1, engine::Vector3 pos2);

private:
    // Every visible item of colour `color` (checked as each is reached, so one destroyed
    // meanwhile is passed over without a bolt or a wait) is hit kSweepStepSeconds apart; the
    // physics threshold moves to the farthest of them in the play direction, or stays where it
    // is when there is none.
    engine::Routine ColorSweep(int color, std::function<void()> callback);
};

}  // namespace game

REFLECT(game::Multicolor, LightningTemplate)
