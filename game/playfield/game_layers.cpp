/*
 * Ties the layer names used in content to the numbers used in code; the two must change together.
 */
#include "game/playfield/game_layers.h"

#include "engine/core/layer_mask.h"

namespace game {

void NameGameLayers() {
    engine::LayerMask::SetLayerName(GameLayers::kItem, "Item");
    engine::LayerMask::SetLayerName(GameLayers::kGiftBox, "gift_box");
    engine::LayerMask::SetLayerName(GameLayers::kBorder, "Border");
}

}  // namespace game
