#pragma once
#include <optional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/vector3.h"
#include "game/items/pooled_object.h"

namespace game {

class IHighlightableComponent;

// Builds a chain item by item and joins each new item to the one before it with a line
// segment from the pool. A finger that jumped further than kGapDistance does not add the item
// it landed on: the chain first grows by one bridging item towards it, so a chain never
// skips over the items between.
class LineManager {
public:
    static constexpr float kGapDistance = 2.0f;
    static constexpr const char* kLineTag = "line";

    // The segments shown, one per link of the chain; each is placed through its sprite
    // renderer (on the pooled object or below it).
    std::vector<PooledObject> lines;

    // Adds `item` to `selectedList` with its outline and, after the chain's last item at
    // `lastPos`, a segment to it. Nothing when it is in the list already; the bridge instead
    // when it lies more than kGapDistance from lastPos, unless this call adds a bridge itself.
    void AddPoint(IHighlightableComponent& item, std::optional<engine::Vector3> lastPos,
                  std::vector<engine::Ref<IHighlightableComponent>>& selectedList, bool fromAddRange = false);
    // Returns every segment to the pool.
    void Clear();

private:
    void AddRange(IHighlightableComponent& item, std::vector<engine::Ref<IHighlightableComponent>>& selectedList);
    void AddLine(engine::Vector3 itemPosition, engine::Vector3 lastPos);
};

}  // namespace game
