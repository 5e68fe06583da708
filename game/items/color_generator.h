#pragma once

#include "game/items/item_type.h"

namespace game {

// Draws item colours for the level being played: 0 .. the level asset's ColorLimit − 1, one
// colour fewer while the level controller regenerates the field (so the regenerated field is
// easier), optionally avoiding one colour. Draws come from the engine's gameplay generator,
// so a seeded run draws the same colours.
class ColorGenerator {
public:
    // With the current level: its ColorLimit (from the registered outline's asset, else the
    // level controller's), and the level controller's state. With no level asset at all (a
    // scene that is not a level) every colour up to maxColors can come.
    // `onlyNONEType` does not change the result.
    static int GenColor(int maxColors = kMaxColors, int exceptColor = kNoColor, bool onlyNONEType = false);

    // The draw itself, for `colorLimit` colours:
    // 1. n = colorLimit, one fewer while `regenerating`;
    // 2. candidates = 0 .. n − 1 without exceptColor;
    // 3. a uniform integer in [0, n), replaced by a uniformly drawn candidate when there is one;
    // 4. if that is still exceptColor (no other colour exists), exceptColor modulo maxColors.
    static int Draw(int colorLimit, bool regenerating, int maxColors, int exceptColor);
};

}  // namespace game
