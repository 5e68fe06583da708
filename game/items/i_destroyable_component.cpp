/*
 * Takes a hit on a field object from its arrival to the object's removal. Hit drops the cases that
 * do not count, clears the selection look and, for a selectable object, damages the colourless
 * neighbours first; FinishHit then passes the hit to the object's behaviours together with a
 * destroy callback. That callback may come late or more than once, so it is bound to the object's
 * life number, and DestroyStep checks the destroyed flag and the active state again before it
 * acts. The sibling references must be in place before any of this, which is why both Start and
 * Hit call LookUp.
 */
#include "game/items/i_destroyable_component.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "game/core/game_state.h"
#include "game/core/level_manager.h"
#include "game/items/component_by_name.h"
#include "game/items/generator_items.h"
#include "game/items/i_colorable_component.h"
#include "game/items/i_healthable_component.h"
#include "game/items/i_highlightable_component.h"
#include "game/items/i_poolable_component.h"
#include "game/items/i_stickable_component.h"
#include "game/items/item.h"
#include "game/items/item_physics_manger.h"
#include "game/items/item_sound.h"
#include "game/items/object_pooler.h"

namespace game {

// Clears the flag on every way out of DestroyAround; a flag left set would make Hit ignore the
// object from then on. Copying is barred because a copy's destructor would clear the flag while
// the first guard still stands.
class IDestroyableComponent::AroundGuard {
public:
    explicit AroundGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~AroundGuard() { flag_ = false; }
    AroundGuard(const AroundGuard&) = delete;
    AroundGuard& operator=(const AroundGuard&) = delete;

private:
    bool& flag_;
};

void IDestroyableComponent::Start() { LookUp(); }

// Runs once per object, not once per life: lookedUp_ is not cleared on reuse, so a pooled copy
// keeps its references, and a generator created after the first look-up is not counted for.
void IDestroyableComponent::LookUp() {
    if (lookedUp_) return;
    lookedUp_ = true;
    spawners.clear();
    for (GeneratorItems* generator : engine::FindObjectsOfType<GeneratorItems>()) spawners.emplace_back(generator);
    ItemSound = GetComponent<game::ItemSound>();
    hittable.clear();
    for (IHittable* behaviour : GetComponents<IHittable>()) hittable.emplace_back(behaviour);
    ihighlightableComponent = GetComponent<IHighlightableComponent>();
    item = GetComponent<Item>();
    itemPhysicsEditor = GetComponent<ItemPhysicsManger>();
}

// A hittable list that an earlier hit narrowed stays narrowed in the new life.
void IDestroyableComponent::OnGetFromPool(engine::Vector2 /*position*/) { destroyed = false; }

bool IDestroyableComponent::IsSecret() const {
    return std::ranges::any_of(kSecretTypes,
                               [this](std::string_view type) { return CarriesComponentNamed(*gameObject(), type); });
}

void IDestroyableComponent::Hit(engine::Vector2 position, bool showEffect, bool pullItemAbove) {
    if (!gameObject()->activeInHierarchy() || destroyed) return;
    // Two selectable neighbours without colour would otherwise hit each other back and forth
    // for ever; this object is being hit already.
    if (aroundUnderWay_) return;
    // With forbidMoveID 7 the object ignores hits while moveID is 7 and the level is Playing; at
    // move 8, or in another game state, the hit goes through. Without a level manager nothing is
    // forbidden.
    const LevelManager* level = LevelManager::THIS.get();
    if (forbidMoveID && level && *forbidMoveID == level->moveID && level->gameStatus() == GameState::Playing) return;
    // The first hit may come before the object's first frame (handed out and hit at once).
    LookUp();
    IHighlightableComponent* look = ihighlightableComponent.get();
    if (!look) return;
    look->SetOutline(false);
    look->SetSelected(false);
    if (look->selectable && !IsSecret()) {
        // The callback runs inside DestroyAround, so the under-way flag is still set while the
        // behaviours react, and a hit they send back to this object is ignored as well. It holds a
        // Ref because the neighbours' reactions come first and may remove this object.
        DestroyAround([self = engine::Ref<IDestroyableComponent>(this), position, showEffect, pullItemAbove] {
            if (IDestroyableComponent* d = self.get()) d->FinishHit(position, showEffect, pullItemAbove);
        });
    } else {
        FinishHit(position, showEffect, pullItemAbove);
    }
}

void IDestroyableComponent::DestroyAround(std::function<void()> callback) {
    const AroundGuard guard(aroundUnderWay_);
    const engine::Vector2 at = transform()->position();
    // Taken before any is hit: a hit may switch colliders and objects off.
    std::vector<engine::Ref<IDestroyableComponent>> obstacles;
    for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll(at, kAroundRadius, engine::LayerMask::kAllLayers)) {
        auto* other = collider->GetComponent<IDestroyableComponent>();
        if (!other || other == this || collider->GetComponent<IColorableComponent>()) continue;
        // An obstacle with several colliders is still one neighbour.
        if (std::ranges::any_of(obstacles, [other](const auto& known) { return known.get() == other; })) continue;
        obstacles.emplace_back(other);
    }
    // A selectable obstacle runs its own DestroyAround in turn, so damage can travel from obstacle
    // to obstacle; the flag on those already under way ends the recursion.
    for (const auto& obstacle : obstacles)
        if (IDestroyableComponent* o = obstacle.get()) o->Hit(at, true, false);
    if (callback) callback();
}

void IDestroyableComponent::FinishHit(engine::Vector2 position, bool showEffect, bool pullItemAbove) {
    NarrowHittable();
    // All behaviours share this one step, made before any of them reacts, so it carries the life
    // in which the hit arrived.
    const std::function<void()> destroyStep = DestroyStepFor(showEffect, pullItemAbove);
    // A copy: a behaviour's reaction may reach this object again.
    const std::vector<engine::Ref<IHittable>> behaviours = hittable;
    for (const auto& behaviour : behaviours)
        if (IHittable* b = behaviour.get()) b->Hit(position, destroyStep);
}

void IDestroyableComponent::NarrowHittable() {
    if (hittable.size() > 1 && CarriesComponentNamed(*gameObject(), kMulticolorType)) hittable.resize(1);
}

// Without a stamp the answer is 0 in every life, so the comparison in DestroyStepFor then holds
// and only the checks in DestroyStep apply.
uint32_t IDestroyableComponent::Life() const {
    const auto* stamp = GetComponent<IPoolableComponent>();
    return stamp ? stamp->generation() : 0;
}

// The life is read twice, now and when the step is called: a step made at generation 4 does
// nothing once the object's generation reads 5.
std::function<void()> IDestroyableComponent::DestroyStepFor(bool showEffect, bool pullItemAbove) {
    return [self = engine::Ref<IDestroyableComponent>(this), life = Life(), showEffect, pullItemAbove] {
        IDestroyableComponent* d = self.get();
        if (d && d->Life() == life) d->DestroyStep(showEffect, pullItemAbove);
    };
}

void IDestroyableComponent::DestroyStep(bool showEffect, bool pullItemAbove) {
    // Gone already (another behaviour's step, or taken off the field): counting, showing and
    // sounding it again would refill and celebrate an object twice.
    if (destroyed || !gameObject()->activeInHierarchy()) return;
    // Health is asked before sticks, so no stick is used up while health remains.
    if (const auto* health = GetComponent<IHealthableComponent>(); health && health->health > 0) return;
    // A step that takes a stick ends here; even if it was the last one, the object stands until a
    // later step.
    if (auto* sticks = GetComponent<IStickableComponent>(); sticks && sticks->stickCounts >= 1) {
        sticks->DecreaseStick();
        return;
    }
    const engine::Vector2 at = transform()->position();
    CountForSpawners(at);
    if (showEffect) {
        ShowEffect(kExplosionTag, at);
        if (!destroyEffectTag.empty()) ShowEffect(destroyEffectTag, at);
    }
    // Must come before the object is switched off below, as must the sound, since both work
    // through its own components.
    if (pullItemAbove)
        if (ItemPhysicsManger* physics = itemPhysicsEditor.get()) physics->PullAbove();
    if (game::ItemSound* sound = ItemSound.get()) sound->DestroySound();
    gameObject()->SetActive(false);
    destroyed = true;
}

// Generators whose rectangles overlap at this point each count the object.
void IDestroyableComponent::CountForSpawners(engine::Vector2 at) const {
    for (const auto& spawner : spawners)
        if (GeneratorItems* generator = spawner.get(); generator && generator->worldRect.Contains(at))
            generator->destroyCounter += 1;
}

void IDestroyableComponent::ShowEffect(std::string_view tag, engine::Vector2 at) {
    if (!ObjectPooler::Instance) return;
    // A pool that cannot give the effect has said so once; the object goes without it.
    const PooledObject effect = ObjectPooler::Instance->GetPooledObject(tag);
    if (!effect) return;
    // The effect keeps its own depth; only x and y follow the destroyed object.
    const float z = effect->transform()->position().z;
    effect->transform()->SetPosition({at.x, at.y, z});
}

}  // namespace game
