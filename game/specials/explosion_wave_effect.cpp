#include "game/specials/explosion_wave_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/layer_mask.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "game/specials/move_wave.h"

namespace game {
namespace {

float FlatDistance(engine::Vector3 a, engine::Vector3 b) { return engine::Vector2::Distance({a.x, a.y}, {b.x, b.y}); }

engine::Vector2 Flat(engine::Vector3 v) { return {v.x, v.y}; }

// Swings one item from `from` towards `to` (world points), both turned into the item's own space.
void Swing(engine::Transform& item, engine::Vector3 from, engine::Vector3 to, int row, float delay, float duration) {
    auto* wave = item.GetComponent<MoveWave>();
    if (!wave) return;
    engine::Vector3 localFrom = item.InverseTransformPoint(from);
    engine::Vector3 localTo = item.InverseTransformPoint(to);
    // An item right on a line has no direction to be pushed in.
    if (std::isnan(localTo.x)) localTo.x = 0.0f;
    if (std::isnan(localTo.y)) localTo.y = 0.0f;
    wave->StartMove(Flat(localFrom), Flat(localTo), row, delay, duration);
}

}  // namespace

void ExplosionWaveEffect::Awake() {
    for (const auto& effectTemplate : effectsTemplates) {
        if (!effectTemplate) continue;
        engine::GameObject* effect =
            engine::Instantiate(*effectTemplate, transform()->position(), engine::Quaternion::identity(), transform());
        if (!effect) continue;
        effect->SetActive(false);
        effects.emplace_back(effect);
    }
}

void ExplosionWaveEffect::StartExplosionStriped(const std::vector<IHighlightableComponent*>& /*items*/,
                                                const std::vector<IHighlightableComponent*>& animatedItems,
                                                engine::Vector3 pos, int itemType) {
    for (IHighlightableComponent* item : animatedItems) {
        if (!item || !item->gameObject()->activeInHierarchy()) continue;
        engine::Transform& t = *item->transform();
        const engine::Vector3 p = t.position();
        // The foot of the item on the stripe's row (codes 0 and 2) or column (code 1).
        const engine::Vector3 c = itemType == 1 ? engine::Vector3{pos.x, p.y, 0.0f} : engine::Vector3{p.x, pos.y, 0.0f};
        const float d = FlatDistance(c, p);
        engine::Vector3 target = p + (p - c) * (force / d);
        float d2 = 0.0f;
        if (itemType == 2) {
            // The cross also has a column: the item is pushed from whichever line is nearer.
            const engine::Vector3 c2{pos.x, p.y, 0.0f};
            d2 = FlatDistance(c2, p);
            if (d2 < d) target = p + (p - c2) * (force / d2);
        }
        const int row = static_cast<int>(std::floor(std::min(d, d2) * 0.5f));
        Swing(t, p, target, row, delayBetweenWaves, duration);
    }
    Finish(pos);
}

void ExplosionWaveEffect::StartExplosionRound(const std::vector<IHighlightableComponent*>& items, engine::Vector3 pos) {
    items_.clear();
    for (IHighlightableComponent* item : items) items_.emplace_back(item);
    secondRow.assign(static_cast<size_t>(std::max(rows, 0)), {});
    for (size_t r = 0; r < secondRow.size(); ++r) {
        std::vector<engine::Ref<engine::Transform>> ring = GetRow(pos, static_cast<float>(r) + 2.0f);
        std::erase_if(ring, [this, r](const engine::Ref<engine::Transform>& t) {
            const bool exploded = std::any_of(items_.begin(), items_.end(), [&t](const auto& item) {
                return item && item->transform() == t.get();
            });
            // Only the ring just inside is left out, so a third ring holds the first one again.
            const bool inner = r > 0 && std::find(secondRow[r - 1].begin(), secondRow[r - 1].end(), t) != secondRow[r - 1].end();
            return exploded || inner;
        });
        secondRow[r] = std::move(ring);
    }
    for (size_t r = 0; r < secondRow.size(); ++r) {
        const float push = force / (attenuation * static_cast<float>(r + 1));
        for (const auto& t : secondRow[r]) {
            if (!t) continue;
            const engine::Vector3 p = t->position();
            Swing(*t, p, p + (p - pos) * push, static_cast<int>(r), delayBetweenWaves, duration);
        }
    }
    Finish(pos);
}

std::vector<engine::Ref<engine::Transform>> ExplosionWaveEffect::GetRow(engine::Vector3 pos, float radius) {
    std::vector<engine::Ref<engine::Transform>> ring;
    for (engine::Collider2D* collider :
         engine::Physics2D::OverlapCircleAll(Flat(pos), radius, engine::LayerMask::GetMask({"Item"}))) {
        const engine::Ref<engine::Transform> t(collider->transform());
        if (std::find(ring.begin(), ring.end(), t) == ring.end()) ring.push_back(t);
    }
    return ring;
}

void ExplosionWaveEffect::ActivateEffects(engine::Vector3 pos) {
    for (const auto& effect : effects) {
        if (!effect) continue;
        effect->transform()->SetPosition(pos);
        effect->SetActive(true);
    }
}

void ExplosionWaveEffect::Finish(engine::Vector3 pos) {
    ActivateEffects(pos);
    // A routine, not a timed call: it stops when the wave goes back to the pool, so it can
    // never hide the wave's next use early.
    StartCoroutine(HideAfter(2.0f * duration));
}

engine::Routine ExplosionWaveEffect::HideAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    Hide();
}

void ExplosionWaveEffect::Hide() { gameObject()->SetActive(false); }

}  // namespace game
