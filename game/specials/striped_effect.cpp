/*
 * Hits the targets of a striped blast bit by bit, from an object made for that one sweep.
 * StartEffect creates the object and starts Sweep, which launches the push wave, orders the
 * targets by distance, hits them with pauses in between and finally destroys the object. A target
 * pairs a reference with the life the item was in, and current() is asked again right before each
 * use, because items can vanish or be reused during the pauses.
 */
#include "game/specials/striped_effect.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "game/items/i_destroyable_component.h"
#include "game/items/i_highlightable_component.h"
#include "game/items/i_poolable_component.h"
#include "game/items/object_pooler.h"
#include "game/specials/explosion_wave_effect.h"
#include "game/specials/striped.h"

namespace game {
namespace {

uint32_t LifeOf(const engine::Component& c) {
    const auto* stamp = c.GetComponent<IPoolableComponent>();
    // An item without a pool stamp gets 0 each time, so for it only existence and activity decide.
    return stamp ? stamp->generation() : 0;
}

std::vector<IHighlightableComponent*> Current(const StripedEffect::Targets& targets) {
    std::vector<IHighlightableComponent*> live;
    for (const StripedEffect::Target& t : targets)
        if (IHighlightableComponent* item = t.current()) live.push_back(item);
    return live;
}

}  // namespace

StripedEffect::Target StripedEffect::Target::Of(IHighlightableComponent* item) {
    return {engine::Ref<IHighlightableComponent>(item), item ? LifeOf(*item) : 0};
}

IHighlightableComponent* StripedEffect::Target::current() const {
    IHighlightableComponent* live = item.get();
    // An item recorded in generation 4 that went back to the pool and came out as 5 is active
    // again, but 5 differs from 4, so the sweep leaves it alone.
    if (!live || !live->gameObject()->activeInHierarchy() || LifeOf(*live) != life) return nullptr;
    return live;
}

StripedEffect* StripedEffect::StartEffect(Targets items, engine::Vector3 pos, int itemType, Targets animatedItems) {
    auto* effect = engine::GameObject::Create(kHostName)->AddComponent<StripedEffect>();
    effect->StartCoroutine(effect->Sweep(std::move(items), pos, itemType, std::move(animatedItems), {}));
    return effect;
}

engine::Routine StripedEffect::Sweep(Targets items, engine::Vector3 pos, int itemType, Targets animatedItems,
                                     std::function<void()> callback) {
    // Started before the first hit, while the targets are still in play to push from, and before
    // `items` is moved away below.
    StartWave(items, animatedItems, pos, itemType);
    bool showEffect = false;
    const Targets ordered = NearestFirst(std::move(items), pos);
    const int every = PauseEvery(static_cast<int>(ordered.size()));
    for (size_t i = 0; i < ordered.size(); ++i) {
        IHighlightableComponent* item = ordered[i].current();
        // A target that is gone costs no pause and does not disturb the alternation of bursts.
        if (!item) continue;
        // Every other item shows its destroy effect: a line of bursts, not a wall of them.
        showEffect = !showEffect;
        if (auto* destroyable = item->GetComponent<IDestroyableComponent>()) {
            const engine::Vector3 at = item->transform()->position();
            destroyable->Hit({at.x, at.y}, showEffect, false);
        }
        // Counts places in the list, so the first pause follows the first hit: with every = 3,
        // pauses come after places 0, 3 and 6.
        if (static_cast<int>(i) % every == 0) co_await engine::WaitForSeconds{kPauseSeconds};
    }
    co_await engine::WaitForSeconds{kEndSeconds};
    if (callback) callback();
    // Comes last, since it destroys the object this coroutine was started on.
    DestroyEffect();
}

void StripedEffect::DestroyEffect() { engine::Destroy(gameObject()); }

// With fewer targets than kFramesPerSweep the division gives 0; raising it to 1 keeps the
// remainder in Sweep from dividing by zero.
int StripedEffect::PauseEvery(int count) { return std::max(1, count / kFramesPerSweep); }

StripedEffect::Targets StripedEffect::NearestFirst(Targets items, engine::Vector3 pos) {
    const auto distance = [pos](const Target& t) {
        const IHighlightableComponent* item = t.item.get();
        // A vanished item is sorted to the end instead of removed; Sweep skips it there.
        if (!item) return std::numeric_limits<float>::infinity();
        const engine::Vector3 p = item->transform()->position();
        return engine::Vector2::Distance({p.x, p.y}, {pos.x, pos.y});
    };
    std::vector<std::pair<float, Target>> keyed;
    keyed.reserve(items.size());
    // The move is only a cast until the pair is built, and by then the distance has been worked
    // out, so `t` is still whole when measured.
    for (Target& t : items) keyed.emplace_back(distance(t), std::move(t));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Targets ordered;
    ordered.reserve(keyed.size());
    for (auto& [d, t] : keyed) ordered.push_back(std::move(t));
    return ordered;
}

void StripedEffect::StartWave(const Targets& items, const Targets& animatedItems, engine::Vector3 pos, int itemType) {
    const std::vector<IHighlightableComponent*> blasted = Current(items);
    // A blast on empty lines has nothing to push from: the beams show, the wave does not.
    if (blasted.empty() || !ObjectPooler::Instance) return;
    const PooledObject wave = ObjectPooler::Instance->GetPooledObject(kWaveTag);
    if (!wave) return;
    auto* effect = wave->GetComponent<ExplosionWaveEffect>();
    if (!effect) {
        // Switched off again, so that an object with no wave to play does not stay active.
        wave->SetActive(false);
        return;
    }
    if (Striped::SweepsLines(itemType))
        effect->StartExplosionStriped(blasted, Current(animatedItems), pos, itemType);
    else
        effect->StartExplosionRound(blasted, pos);
}

}  // namespace game
