#pragma once
#include <vector>

#include "engine/core/color.h"
#include "engine/core/ref.h"

namespace game {

class IColorableComponent;
class IHighlightableComponent;

// The selection's shared searches and colouring: the candidate group a press offers, the
// bridge over a gap the finger jumped, and the tint of a set of items.
class HighlightManager {
public:
    HighlightManager() = delete;

    // Everything reachable from `item` through touching same-coloured neighbours
    // (IColorableComponent::GetNearMatches), `item` first, depth first in discovery order.
    static std::vector<IColorableComponent*> GetNearMatches(IColorableComponent& item);

    // The bridge for a finger that jumped to `item`, away from the chain `list`: the chain item
    // nearest `item` (closestSelectedItem; null for an empty chain) and at most one of its
    // touching neighbours, the selectable one lying most nearly towards `item`. Empty when
    // there is none.
    static std::vector<IHighlightableComponent*> GetLinePath(
        IHighlightableComponent& item, IHighlightableComponent*& closestSelectedItem,
        const std::vector<engine::Ref<IHighlightableComponent>>& list);

    // Tints each item still present and shows its candidate glow.
    static void WhiteOtherObjects(const std::vector<engine::Ref<IHighlightableComponent>>& items, engine::Color color);

    // Takes the chain outline off every item on the field and forgets it was in a chain.
    static void DisableOutline();
};

}  // namespace game
