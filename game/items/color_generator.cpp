#include "game/items/color_generator.h"

#include <vector>

#include "engine/core/random.h"
#include "game/core/level_manager.h"
#include "game/core/level_scriptable.h"
#include "game/items/current_level_asset.h"

namespace game {

int ColorGenerator::GenColor(int maxColors, int exceptColor, bool /*onlyNONEType*/) {
    const LevelScriptable* level = CurrentLevelAsset();
    const int colorLimit = level ? level->ColorLimit : maxColors;
    const bool regenerating = LevelManager::THIS && LevelManager::THIS->gameStatus() == GameState::RegenLevel;
    return Draw(colorLimit, regenerating, maxColors, exceptColor);
}

int ColorGenerator::Draw(int colorLimit, bool regenerating, int maxColors, int exceptColor) {
    const int n = regenerating ? colorLimit - 1 : colorLimit;
    std::vector<int> candidates;
    for (int c = 0; c < n; ++c)
        if (c != exceptColor) candidates.push_back(c);
    // Both draws happen whenever there are candidates, so the gameplay sequence moves on by
    // the same amount as it always has.
    int color = engine::Random::Range(0, n);
    if (!candidates.empty())
        color = candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
    // A bound of 0 or less has no modulo; the excluded colour then stands.
    if (color == exceptColor && maxColors > 0) color = exceptColor % maxColors;
    return color;
}

}  // namespace game
