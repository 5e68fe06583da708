/*
 * Chooses the icon by the level's limit type, in a coroutine started on each enable.
 */
#include "game/core/moves_time.h"

#include "engine/ui/image.h"
#include "game/core/level_manager.h"

namespace game {

void MovesTime::OnEnable() { StartCoroutine(ShowAfterAFrame()); }

engine::Routine MovesTime::ShowAfterAFrame() {
    co_await engine::NextFrame{};
    auto* image = GetComponent<engine::Image>();
    if (!image || !LevelManager::THIS) co_return;
    const size_t index = LevelManager::THIS->limitType == LIMIT::MOVES ? 0 : 1;
    // A short list or an empty slot leaves the image's current sprite in place.
    if (index < sprites.size() && sprites[index]) image->sprite = sprites[index];
}

}  // namespace game
