/*
 * Counts hits on a box and, when its health reaches zero, releases a diamond and sends striped
 * items flying to chosen items near the middle of the view. Hit drives everything: it lowers the
 * health, refreshes the label and hands over to OnOpenStarted, which releases the diamond first,
 * then picks targets, then launches one striped item per target. The released pieces come from the
 * shared object pool, and a missing pool or level manager just means fewer of them. Opening also
 * changes the static LowerDinamicTreshold, which is shared beyond this box.
 */
#include "game/specials/gift_box.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "game/core/level_manager.h"
#include "game/items/i_destroyable_component.h"
#include "game/items/i_poolable_component.h"
#include "game/items/item.h"
#include "game/items/item_physics_manger.h"
#include "game/items/object_pooler.h"
#include "game/specials/diamond.h"
#include "game/specials/item_fly_animation.h"
#include "game/specials/striped.h"

namespace game {
namespace {

engine::Vector2 PositionOf(const engine::Component& c) {
    const engine::Vector3 p = c.transform()->position();
    return {p.x, p.y};
}

PooledObject FromPool(const char* tag) {
    if (!ObjectPooler::Instance) return {};
    return ObjectPooler::Instance->GetPooledObject(tag);
}

}  // namespace

void GiftBox::Start() {
    if (!healthableComponent) healthableComponent = GetComponent<IHealthableComponent>();
    ShowHealth();
}

void GiftBox::Hit(engine::Vector2 /*position*/, std::function<void()> callback) {
    // Looked up again because a hit can arrive before Start has run.
    if (!healthableComponent) healthableComponent = GetComponent<IHealthableComponent>();
    if (!healthableComponent) {
        // Nothing to count down: the first hit opens the box.
        engine::Log::Warning("GiftBox '{}' has no IHealthableComponent; it opens at its first hit",
                             gameObject()->name());
        OnOpenStarted();
        if (callback) callback();
        return;
    }
    healthableComponent->SubtractHealth(1);
    ShowHealth();
    // Any value but exactly zero, negative ones included, ends the hit here, so the callback runs
    // only on a hit that opens the box.
    if (healthableComponent->health != 0) return;
    OnOpenStarted();
    if (callback) callback();
}

void GiftBox::ShowHealth() {
    if (textHealth && healthableComponent) textHealth->text = std::to_string(healthableComponent->health);
}

void GiftBox::OnOpenStarted() {
    if (auto* collider = GetComponent<engine::Collider2D>()) collider->SetEnabled(false);
    const engine::Vector2 at = PositionOf(*this);
    ReleaseDiamond(at);

    const engine::Camera* camera = engine::Camera::main();
    // Targets are sought around the camera, or around the box itself when there is no main camera.
    const engine::Vector2 around = camera ? PositionOf(*camera) : at;
    // Picked before any striped item leaves the pool, so the new ones cannot become each other's
    // targets.
    const Candidates picks = PickTargets(FindCandidates(around), specialItems, &GiftBox::RandomOrder);
    if (picks.size() >= 2) {
        // The threshold only ever moves down here: at y = -3 with picks at -5 and 1 it becomes -5,
        // while picks at 0 and 1 leave it at -3. Only the first two picks count, and x is reset to
        // 0.
        const float lowest =
            std::min({ItemPhysicsManger::LowerDinamicTreshold.y, PositionOf(*picks[0]).y, PositionOf(*picks[1]).y});
        ItemPhysicsManger::LowerDinamicTreshold = {0.0f, lowest};
    }
    ReleaseStriped(at, picks);
}

void GiftBox::ReleaseDiamond(engine::Vector2 at) {
    const PooledObject diamond = FromPool(kDiamondTag);
    if (!diamond) return;  // the pool has said why
    // Taken out of the simulation before it is placed, so physics cannot move it while it waits to
    // be collected.
    if (auto* body = diamond->GetComponent<engine::Rigidbody2D>()) body->SetSimulated(false);
    if (auto* poolable = diamond->GetComponent<IPoolableComponent>()) poolable->SetupFromPool(at);
    auto* collected = diamond->GetComponent<Diamond>();
    if (!collected) {
        engine::Log::Warning("GiftBox: the \"{}\" copy '{}' carries no Diamond", kDiamondTag, diamond->name());
        return;
    }
    collected->PrepareFinishAnim();
    collected->DelayedCollect(kDiamondCollectSeconds);
}

void GiftBox::ReleaseStriped(engine::Vector2 at, const Candidates& picks) {
    for (size_t i = 0; i < picks.size(); ++i) {
        const PooledObject striped = FromPool(kStripedTag);
        // An empty result ends the whole loop, leaving the remaining picks without a striped item.
        if (!striped) return;
        if (auto* poolable = striped->GetComponent<IPoolableComponent>()) poolable->SetupFromPool(at);
        // After the set-up, which may draw a colour of its own.
        for (IColorableComponent* part : striped->GetComponentsInChildren<IColorableComponent>(true))
            part->SetColor(picks[i]->color);
        // Its bounce in would drop it to the rest layer mid-flight, and the flight would put it
        // back on the bounce's layer when it lands: it rests from the start instead.
        if (auto* stripes = striped->GetComponent<Striped>()) stripes->SettleLayers();
        // A copy handed out before keeps the flight part it was given then.
        auto* flight = striped->GetComponent<ItemFlyAnimation>();
        if (!flight) flight = striped->AddComponent<ItemFlyAnimation>();
        flight->FlyTo(picks[i], static_cast<int>(i));
    }
}

// --- choosing where the striped items go ---------------------------------------------------------

GiftBox::Candidates GiftBox::FindCandidates(engine::Vector2 around) {
    Candidates candidates;
    // An empty list is a valid answer: the box then opens with its diamond alone.
    if (!LevelManager::THIS) return candidates;
    for (IColorableComponent* colour : LevelManager::THIS->GetItemsAround(around, kCandidateRadius)) {
        if (!colour || !colour->GetComponent<Item>()) continue;
        if (const auto* destroyable = colour->GetComponent<IDestroyableComponent>(); destroyable && destroyable->destroyed)
            continue;
        if (const auto* poolable = colour->GetComponent<IPoolableComponent>(); poolable && poolable->justPooled) continue;
        candidates.push_back(colour);
    }
    return candidates;
}

GiftBox::Candidates GiftBox::PickTargets(const Candidates& candidates, int count, const Shuffle& shuffle) {
    const auto firstOf = [count](Candidates shuffled) {
        // Clamps both ways: a negative count gives no picks, and a count of 2 with one candidate
        // gives that one.
        shuffled.resize(std::min(shuffled.size(), static_cast<size_t>(std::max(count, 0))));
        return shuffled;
    };
    Candidates picks = firstOf(shuffle(candidates));
    // Two picks too close together earn one fresh shuffle, whose result is kept even if it is just
    // as close, so a crowded or tiny field cannot loop forever.
    if (picks.size() >= 2 && engine::Vector2::Distance(PositionOf(*picks[0]), PositionOf(*picks[1])) < kMinPickDistance)
        picks = firstOf(shuffle(candidates));
    return picks;
}

GiftBox::Candidates GiftBox::RandomOrder(Candidates candidates) {
    // Shuffles from the back: with three candidates, slot 2 swaps with a random slot 0 to 2, then
    // slot 1 with 0 or 1. Lists of zero or one draw no random number.
    for (size_t i = candidates.size(); i > 1; --i) {
        const auto j = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(i)));
        std::swap(candidates[i - 1], candidates[j]);
    }
    return candidates;
}

}  // namespace game
