/*
 * Resolves the asset afresh on each call and hands out a pointer that owns nothing, so a change of
 * level shows next time.
 */
#include "game/items/current_level_asset.h"

#include "game/core/level_manager.h"
#include "game/core/level_scriptable.h"
#include "game/playfield/level_settings.h"

namespace game {

const LevelScriptable* CurrentLevelAsset() {
    if (LevelSettings::THIS && LevelSettings::THIS->LevelScriptable) return LevelSettings::THIS->LevelScriptable.get();
    if (LevelManager::THIS && LevelManager::THIS->levelAsset()) return LevelManager::THIS->levelAsset().get();
    return nullptr;
}

}  // namespace game
