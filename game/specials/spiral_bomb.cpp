/*
 * Sets off a blast that hits the destroyable items within kRadius of the bomb, once per pool life.
 * Hit guards against repeats, counts the bomb and passes its position to DestroyAround, which
 * gathers the items, starts the wave ring and then hits them one by one. The callback runs last,
 * in the same call. The destroyed flag ties it together: Hit sets it and OnGetFromPool clears it.
 */
#include "game/specials/spiral_bomb.h"

#include <algorithm>

#include "engine/core/layer_mask.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "game/core/level_manager.h"
#include "game/items/i_colorable_component.h"
#include "game/items/i_destroyable_component.h"
#include "game/items/i_highlightable_component.h"
#include "game/items/object_pooler.h"
#include "game/specials/explosion_wave_effect.h"
#include "game/specials/multicolor.h"

namespace game {

std::vector<IHighlightableComponent*> SpiralBomb::GetDestroyItems(engine::Vector3 pos) {
    std::vector<IHighlightableComponent*> items;
    for (engine::Collider2D* collider :
         engine::Physics2D::OverlapCircleAll({pos.x, pos.y}, kRadius, engine::LayerMask::kAllLayers)) {
        engine::GameObject* other = collider->gameObject();
        if (other == gameObject() || other->GetComponent<Multicolor>()) continue;
        // Walls and other objects without a selection look are nothing a blast destroys.
        auto* look = other->GetComponent<IHighlightableComponent>();
        // An object with two colliders in the circle turns up twice in the query; the search keeps
        // it to one entry, so it is hit once.
        if (look && std::find(items.begin(), items.end(), look) == items.end()) items.push_back(look);
    }
    return items;
}

std::vector<IColorableComponent*> SpiralBomb::GetDestroyItems(engine::Vector2 pos) {
    std::vector<IColorableComponent*> colours;
    // The explicit Vector3 selects the other overload; passing pos as it is would call this one
    // again without end.
    for (IHighlightableComponent* item : GetDestroyItems(engine::Vector3{pos.x, pos.y, 0.0f}))
        if (auto* colour = item->GetComponent<IColorableComponent>()) colours.push_back(colour);
    return colours;
}

void SpiralBomb::OnGetFromPool(engine::Vector2 /*position*/) { destroyed = false; }

void SpiralBomb::Hit(engine::Vector2 /*position*/, std::function<void()> callback) {
    if (destroyed) return;
    // Set before the blast: if this bomb sets off a second one whose circle covers this one, the
    // hit coming back stops at the check above instead of starting the blast again.
    destroyed = true;
    if (LevelManager* level = LevelManager::THIS.get()) ++level->counters.spiralBomb;
    // Around the bomb itself: a neighbour's hit comes from the neighbour's position.
    DestroyAround(transform()->position());
    if (callback) callback();
}

void SpiralBomb::DestroyAround(engine::Vector3 pos) {
    const std::vector<IHighlightableComponent*> items = GetDestroyItems(pos);
    if (ObjectPooler::Instance)
        if (const PooledObject wave = ObjectPooler::Instance->GetPooledObject(kWaveTag))
            if (auto* ring = wave->GetComponent<ExplosionWaveEffect>()) ring->StartExplosionRound(items, pos);
    // Taken before any is hit: a hit may set off another bomb, whose blast takes items of this one.
    std::vector<engine::Ref<IDestroyableComponent>> targets;
    for (IHighlightableComponent* item : items)
        if (auto* destroyable = item->GetComponent<IDestroyableComponent>()) targets.emplace_back(destroyable);
    for (const auto& target : targets) {
        // An earlier hit in this loop may have destroyed the target, which leaves its reference
        // empty.
        IDestroyableComponent* d = target.get();
        if (!d) continue;
        const engine::Vector3 at = d->transform()->position();
        d->Hit({at.x, at.y}, true, true);
    }
}

}  // namespace game
