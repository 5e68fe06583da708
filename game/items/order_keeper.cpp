/*
 * Ties each renderer to its recorded order and layer through three lists matched by index.
 * SetLayer leaves the record alone, so RestoreLayers can follow any number of layer changes.
 */
#include "game/items/order_keeper.h"

namespace game {

OrderKeeper::OrderKeeper(engine::GameObject* object, const std::vector<engine::SpriteRenderer*>& renderers)
    : obj(object) {
    for (engine::SpriteRenderer* renderer : renderers) spriteRenderers.emplace_back(renderer);
    KeepOrder();
}

void OrderKeeper::KeepOrder() {
    orders.clear();
    layers.clear();
    for (const auto& renderer : spriteRenderers) {
        // A missing renderer still gets a 0 entry, so the indexes after it keep matching.
        orders.push_back(renderer ? renderer->sortingOrder : 0);
        layers.push_back(renderer ? renderer->sortingLayerID() : 0);
    }
}

void OrderKeeper::SetLayer(int layerId) {
    for (const auto& renderer : spriteRenderers)
        if (renderer) renderer->SetSortingLayerID(layerId);
}

void OrderKeeper::RestoreLayers() {
    for (size_t i = 0; i < spriteRenderers.size(); ++i)
        if (spriteRenderers[i]) spriteRenderers[i]->SetSortingLayerID(i < layers.size() ? layers[i] : 0);
}

}  // namespace game
