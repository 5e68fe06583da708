#pragma once

namespace game {

// The game's own physics layers, by the names templates and scenes use ("layer": "Item"). The
// built-in ones ("Default", "Ignore Raycast", "Water" on 4, ...) come with the engine.
struct GameLayers {
    static constexpr int kItem = 8;     // "Item": every item; selection and item queries look here
    static constexpr int kGiftBox = 9;  // "gift_box"
    static constexpr int kBorder = 10;  // "Border": the level walls the wall scan sees
};

// Names the layers above. Content that names a layer cannot load before this ran, so the
// component registration functions call it; repeating it is harmless.
void NameGameLayers();

}  // namespace game
