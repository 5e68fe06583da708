#pragma once
#include <vector>

#include "engine/core/event.h"
#include "engine/serial/reflect.h"

namespace game {

// The boosts. Flower, Multicolor and Spiral are chosen before a level and applied when it
// starts; Moves and Hammer are used during play. The stored stock of each kind is keyed by
// its member name ("Flower", ...).
enum class BoostType : int {
    Flower = 0,
    Multicolor = 1,
    Spiral = 2,
    Moves = 3,
    Hammer = 4,
    None = 5,
};

using BoostEvent = engine::Event<BoostType>;

// The pre-game boosts ticked on the pre-level popup, in the order ticked. Class-wide because
// the popup lives in the map scene and the level that applies them in the next one; the
// level controller empties it when it has applied them.
struct SaveBoost {
    inline static std::vector<BoostType> boostType;
};

}  // namespace game

REFLECT_ENUM(game::BoostType, Flower, Multicolor, Spiral, Moves, Hammer, None)
