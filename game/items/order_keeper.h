#pragma once
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/sprite_renderer.h"

namespace game {

// Remembers the sorting layers and orders of an object's sprite renderers when it is made, so
// an animation can lift them all onto another layer and put every one back afterwards.
class OrderKeeper {
public:
    OrderKeeper() = default;
    // Records each renderer's layer and order now.
    OrderKeeper(engine::GameObject* object, const std::vector<engine::SpriteRenderer*>& renderers);

    std::vector<engine::Ref<engine::SpriteRenderer>> spriteRenderers;
    engine::Ref<engine::GameObject> obj;
    std::vector<int> orders;  // sorting order of each renderer, as recorded
    std::vector<int> layers;  // sorting layer id of each renderer, as recorded

    // Every recorded renderer still there goes onto the layer.
    void SetLayer(int layerId);
    // Every recorded renderer still there gets its recorded layer back.
    void RestoreLayers();

private:
    void KeepOrder();
};

}  // namespace game
