#pragma once
#include <vector>

#include "engine/core/vector2.h"
#include "engine/serial/reflect.h"

namespace game {

// One kind a generator may be limited to: a coded item (kind + colour, see CodedItem). The
// percentage is stored with the level; the choice among the entries ignores it.
struct GenItem {
    int itemTypeInt = 0;
    float percent = 0.0f;
};

// What a level author sets on an item generator (GeneratorItems carries these as its authored
// fields). Kept as a record of its own so a level layout can describe a generator with the
// same names and defaults the component has.
struct GeneratorSettings {
    // Destroyed objects inside the rectangle not yet replaced; counted up from outside when
    // something is destroyed there, down by each item the generator places.
    int destroyCounter = 0;
    // Also top the rectangle up to the cap once a second.
    bool isGenerateByTime = false;
    // Generate nothing while an item lies inside the child "triggerNoGenerate".
    bool isUsingNotGenerateTrigger = false;
    // When not empty, the only kinds this generator produces, picked uniformly.
    std::vector<GenItem> limitedGenTypes;
    // Cap on the items inside the rectangle.
    int maxItemVisisbles = 50;
    // Seconds before each new item.
    float spawnSpeed = 0.2f;
    // Chance of a flower item when no kinds are limited.
    float ratioGetFlowers = 0.02f;
    // The push a new item of a given kind gets: spawnDirection × force.
    engine::Vector2 spawnDirection{0.0f, -1.0f};
    float force = 0.1f;
    // A designed sequence of coded items; when not empty the generator drops exactly these.
    std::vector<int> definedColors;
    // Items asked for by pool tag start at the spawn point instead of a random spot of the row.
    bool isFromSpawnPos = false;
    // Left (x) and right (y) bound of the random spots; measured against the walls when the
    // generator is created unless isFixedXLimit.
    engine::Vector2 x_limit;
    bool isFixedXLimit = false;
    // The share of a requested count that is generated.
    float fracAmount = 1.0f;
};

}  // namespace game

REFLECT(game::GenItem, itemTypeInt, percent)
REFLECT(game::GeneratorSettings, destroyCounter, isGenerateByTime, isUsingNotGenerateTrigger, limitedGenTypes,
        maxItemVisisbles, spawnSpeed, ratioGetFlowers, spawnDirection, force, definedColors, isFromSpawnPos, x_limit,
        isFixedXLimit, fracAmount)
