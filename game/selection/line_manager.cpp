/*
 * Grows the selection's chain and lays a pooled line segment along each new link. AddPoint either
 * appends the item or, across too wide a gap, hands over to AddRange, which calls AddPoint again
 * for a bridge. The caller owns the chain list; this class keeps just the segments, until Clear.
 */
#include "game/selection/line_manager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/quaternion.h"
#include "engine/core/transform.h"
#include "engine/core/vector2.h"
#include "engine/render/sprite_renderer.h"
#include "game/items/i_highlightable_component.h"
#include "game/items/object_pooler.h"
#include "game/selection/highlight_manager.h"

namespace game {

void LineManager::AddPoint(IHighlightableComponent& item, std::optional<engine::Vector3> lastPos,
                           std::vector<engine::Ref<IHighlightableComponent>>& selectedList, bool fromAddRange) {
    const auto same = [&item](const engine::Ref<IHighlightableComponent>& entry) { return entry.get() == &item; };
    if (std::any_of(selectedList.begin(), selectedList.end(), same)) return;
    const engine::Vector3 position = item.transform()->position();
    // With the last item at x = 0 and this one at x = 3, the distance 3 exceeds 2, so a bridge
    // joins and this item stays out. From a bridge at x = 1.5 a later call measures 1.5 and lets
    // it in. Bridges skip the test, which stops the recursion.
    if (lastPos && !fromAddRange &&
        engine::Vector2::Distance(engine::Vector2(position), engine::Vector2(*lastPos)) > kGapDistance) {
        AddRange(item, selectedList);
        return;
    }
    item.SetOutline(true);
    item.highlighted = true;
    if (lastPos) AddLine(position, *lastPos);
    selectedList.emplace_back(&item);
}

void LineManager::AddRange(IHighlightableComponent& item,
                           std::vector<engine::Ref<IHighlightableComponent>>& selectedList) {
    // Set whenever the returned path holds an item. The bridge is linked to this nearest chain
    // item, which need not be the last one.
    IHighlightableComponent* closest = nullptr;
    for (IHighlightableComponent* bridge : HighlightManager::GetLinePath(item, closest, selectedList))
        AddPoint(*bridge, closest->transform()->position(), selectedList, true);
}

void LineManager::AddLine(engine::Vector3 itemPosition, engine::Vector3 lastPos) {
    if (!ObjectPooler::Instance) return;
    PooledObject line = ObjectPooler::Instance->GetPooledObject(kLineTag);
    if (!line) return;
    auto* sprite = line->GetComponentInChildren<engine::SpriteRenderer>();
    engine::Transform* placed = sprite ? sprite->transform() : line->transform();
    placed->SetPosition((itemPosition + lastPos) * 0.5f);
    const engine::Vector2 along = engine::Vector2(lastPos) - engine::Vector2(itemPosition);
    // Angle carries no sign, so the next line adds it. Item (0, 0) and last (1, 1) give 135,
    // turned to -135; swapped, they give 45. Both lie along the same diagonal.
    float angle = engine::Vector2::Angle(along, engine::Vector2::left());
    if (itemPosition.y < lastPos.y) angle = -angle;
    placed->SetEulerAngles({0.0f, 0.0f, angle});
    // A stretchable segment with a set size spans the whole link, however far apart the two
    // items lie.
    if (sprite && sprite->drawMode != engine::SpriteDrawMode::Simple && sprite->size.y > 0.0f)
        sprite->size.x = along.magnitude();
    lines.push_back(line);
}

void LineManager::Clear() {
    for (const PooledObject& line : lines)
        if (engine::GameObject* object = line.current()) object->SetActive(false);
    lines.clear();
}

}  // namespace game
