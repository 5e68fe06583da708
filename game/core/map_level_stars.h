#pragma once
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/sprite.h"
#include "engine/serial/reflect.h"
#include "engine/ui/image.h"

namespace game {

// The stars under a level's button on the map: the best number of stars stored for `level`,
// as the first that many of `images` showing `full` and the rest `empty`.
class MapLevelStars : public engine::Behaviour {
public:
    // authored
    int level = 1;
    std::vector<engine::Ref<engine::Image>> images;
    std::shared_ptr<engine::Sprite> full;
    std::shared_ptr<engine::Sprite> empty;

    // lifecycle
    void OnEnable() override;

    // Reads the stored stars again and shows them.
    void Refresh();
    int shownStars() const { return shown_; }

private:
    int shown_ = 0;
};

}  // namespace game

REFLECT(game::MapLevelStars, level, images, full, empty)
