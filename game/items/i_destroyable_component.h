#pragma once
#include <optional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/serial/reflect.h"
#include "game/items/i_poolable.h"

namespace game {

// Everything that can be destroyed on the field carries one: the score the object is worth in
// a chain, its extra destroy effect, and whether it was destroyed in its current life, cleared
// when the pool hands the object out. It takes no hit itself: nothing here damages obstacles,
// counts, shows effects or returns the object to the pool.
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
