#pragma once
#include "engine/serial/reflect.h"

namespace game {

// The kind of budget a level gives the player. Every shipped level counts moves; the timed
// kind is carried so a level asset may select it later (the controller's one-second timer
// already counts it down).
enum class LIMIT : int {
    MOVES = 0,
    TIME = 1,
};

// What a level asks the player to do. Loading a level always selects DIAMONDS; the other
// kinds stay in the list because the numbers are part of saved data and analytics.
enum class Target : int {
    SCORE = 0,
    COLLECT = 1,
    ITEMS = 2,
    BLOCKS = 3,
    CAGES = 4,
    BOMBS = 5,
    DIAMONDS = 6,
};

// Which star threshold the level's score target widget shows.
enum class CollectStars : int {
    STAR_1 = 1,
    STARS_2 = 2,
    STARS_3 = 3,
};

}  // namespace game

REFLECT_ENUM(game::LIMIT, MOVES, TIME)
REFLECT_ENUM(game::Target, SCORE, COLLECT, ITEMS, BLOCKS, CAGES, BOMBS, DIAMONDS)
REFLECT_ENUM(game::CollectStars, STAR_1, STARS_2, STARS_3)
