/*
 * Finds which items a press offers and which single item can carry a chain towards a finger that
 * jumped, and sets tint, glow and outline on items. It keeps no state between calls. Both searches
 * build on the neighbours an item reports through its own GetNearMatches: the group search follows
 * them to the end, the bridge search looks one step away from the chain.
 */
#include "game/selection/highlight_manager.h"

#include <algorithm>
#include <limits>

#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/core/vector2.h"
#include "game/items/i_colorable_component.h"
#include "game/items/i_highlightable_component.h"

namespace game {
namespace {

// The group doubles as the visited record: a neighbour is pushed before the recursion enters it,
// so two items that list each other do not recurse for ever. If A lists B then C, and B lists D,
// the order is A, B, D, C.
void CollectGroup(IColorableComponent& current, std::vector<IColorableComponent*>& group) {
    for (IColorableComponent* neighbour : current.GetNearMatches()) {
        if (std::find(group.begin(), group.end(), neighbour) != group.end()) continue;
        group.push_back(neighbour);
        CollectGroup(*neighbour, group);
    }
}

engine::Vector2 PositionOf(const engine::Component& c) { return c.transform()->position(); }

}  // namespace

std::vector<IColorableComponent*> HighlightManager::GetNearMatches(IColorableComponent& item) {
    std::vector<IColorableComponent*> group{&item};
    CollectGroup(item, group);
    return group;
}

std::vector<IHighlightableComponent*> HighlightManager::GetLinePath(
    IHighlightableComponent& item, IHighlightableComponent*& closestSelectedItem,
    const std::vector<engine::Ref<IHighlightableComponent>>& list) {
    const engine::Vector2 touched = PositionOf(item);
    closestSelectedItem = nullptr;
    float nearest = std::numeric_limits<float>::infinity();
    for (const auto& entry : list) {
        IHighlightableComponent* chained = entry.get();
        if (!chained) continue;
        const float distance = engine::Vector2::Distance(PositionOf(*chained), touched);
        if (distance < nearest) {
            nearest = distance;
            closestSelectedItem = chained;
        }
    }
    if (!closestSelectedItem) return {};
    auto* colour = closestSelectedItem->GetComponent<IColorableComponent>();
    if (!colour) return {};

    const engine::Vector2 from = PositionOf(*closestSelectedItem);
    // Both vectors given to Angle point back at the chain item, and reversing both leaves the
    // angle unchanged. Chain item (0, 0), touched (3, 0) and neighbour (1, 1) give (-3, 0) and
    // (-1, -1), 45 degrees apart.
    const engine::Vector2 towardsTouched = from - touched;
    IHighlightableComponent* bridge = nullptr;
    float smallestAngle = std::numeric_limits<float>::infinity();
    for (IColorableComponent* neighbour : colour->GetNearMatches()) {
        auto* look = neighbour->GetComponent<IHighlightableComponent>();
        // Only an item that could join a chain at all may carry it over the gap.
        if (!look || !look->selectable) continue;
        const float angle = engine::Vector2::Angle(towardsTouched, from - PositionOf(*neighbour));
        if (angle < smallestAngle) {
            smallestAngle = angle;
            bridge = look;
        }
    }
    if (!bridge) return {};
    return {bridge};
}

void HighlightManager::WhiteOtherObjects(const std::vector<engine::Ref<IHighlightableComponent>>& items,
                                         engine::Color color) {
    for (const auto& entry : items) {
        IHighlightableComponent* item = entry.get();
        if (!item) continue;
        item->Tint(color);
        item->SetLight(true);
    }
}

void HighlightManager::DisableOutline() {
    for (IHighlightableComponent* item : engine::FindObjectsOfType<IHighlightableComponent>()) item->SetOutline(false);
}

}  // namespace game
