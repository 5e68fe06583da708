/*
 * Rereads the stored star count on each enable and picks every image's sprite by its index.
 */
#include "game/core/map_level_stars.h"

#include "game/core/stored_settings.h"

namespace game {

void MapLevelStars::OnEnable() { Refresh(); }

void MapLevelStars::Refresh() {
    shown_ = prefs::ReadLevelStars(level);
    for (size_t i = 0; i < images.size(); ++i) {
        engine::Image* image = images[i].get();
        if (!image) continue;
        // With 2 stars stored, images 0 and 1 get full and image 2 gets empty.
        const std::shared_ptr<engine::Sprite>& sprite = static_cast<int>(i) < shown_ ? full : empty;
        if (sprite) image->sprite = sprite;
    }
}

}  // namespace game
