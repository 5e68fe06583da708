#pragma once
#include <optional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/serial/reflect.h"
#include "game/items/i_poolable.h"

namespace game {

// Everything that can be destroyed on the field carries one: it is the single entry point of
// hits and the score the object is worth in a chain.
//
// The item model needs its data and its reset on reuse, which are here. The hit itself (the
// guards, the damage to obstacles around a chain item, handing the hit to the object's
// IHittable behaviours and the destroy step that counts, shows effects, wakes the items above
// and returns the object to the pool) comes with hits and destruction.
class IDestroyableComponent : public engine::Behaviour, public IPoolable {
public:
    // authored
    int score = 10;                // what the object adds to a chain's score
    std::string destroyEffectTag;  // pool tag of an extra destroy effect; empty for none

    // The object has been destroyed in its current life; cleared when the pool hands it out.
    bool destroyed = false;
    // The move during which the pool handed the object out: it cannot be hit in that move
    // while the level is being played.
    std::optional<int> forbidMoveID;

    // IPoolable
    void OnGetFromPool(engine::Vector2 position) override;
};

}  // namespace game

REFLECT(game::IDestroyableComponent, score, destroyEffectTag)
