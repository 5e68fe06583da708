#pragma once
#include <memory>

#include "engine/render/sprite.h"
#include "engine/serial/reflect.h"

namespace game {

// The horizontal and vertical striped look of one colour, as the item template lists them
// (Item::stripedItems).
struct StripedItem {
    std::shared_ptr<engine::Sprite> horizontal;
    std::shared_ptr<engine::Sprite> vertical;
};

}  // namespace game

REFLECT(game::StripedItem, horizontal, vertical)
