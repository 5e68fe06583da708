#pragma once
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/core/vector3.h"
#include "engine/serial/object_template.h"
#include "engine/serial/reflect.h"
#include "game/items/i_highlightable_component.h"

namespace game {

// The shock of an explosion running through the items around it: each item's picture swings
// away from the blast and back (MoveWave), farther items a little later, while the burst
// effects play. A pooled object ("explosion_wave") that hides itself, and so goes back to the
// pool, twice a swing's duration after each wave. The line wave pushes items away from a
// striped item's lines; the ring wave pushes them out from a point, ring by ring.
class ExplosionWaveEffect : public engine::Behaviour {
public:
    // authored
    int rows = 2;                    // rings of the ring wave
    float force = 0.2f;              // push strength
    float duration = 1.0f;           // one item's swing out and back, in seconds
    float delayBetweenWaves = 0.1f;  // start delay per ring, or per distance step of a line wave
    float attenuation = 0.1f;        // divisor of the ring wave's push
    std::vector<std::shared_ptr<engine::ObjectTemplate>> effectsTemplates;  // burst effects

    // state
    std::vector<engine::Ref<engine::GameObject>> effects;             // made from effectsTemplates
    std::vector<std::vector<engine::Ref<engine::Transform>>> secondRow;  // rings of the last ring wave
    std::vector<engine::Ref<IHighlightableComponent>> items_;         // exploded items of the last ring wave

    // lifecycle
    void Awake() override;

    // Line wave from a striped item at `pos`: code 0 pushes away from its row, 1 from its
    // column, 2 from the nearer of the two; rows and columns swing at once, the cross's items
    // start one delay later for every two units from the nearer line. `items` are the stripe's
    // own targets; the wave moves `animatedItems` (empty entries and inactive items skipped).
    void StartExplosionStriped(const std::vector<IHighlightableComponent*>& items,
                               const std::vector<IHighlightableComponent*>& animatedItems, engine::Vector3 pos,
                               int itemType);
    // Ring wave from `pos`: ring r holds the items within r + 2 units, less the exploded
    // `items` and the ring just inside it, and swings after r delays, pushed out in
    // proportion to its distance, less for outer rings.
    void StartExplosionRound(const std::vector<IHighlightableComponent*>& items, engine::Vector3 pos);
    // Moves every effect to `pos` and shows it.
    void ActivateEffects(engine::Vector3 pos);
    // Back to the pool.
    void Hide();

private:
    // The distinct transforms of the item-layer colliders within `radius` of `pos`.
    static std::vector<engine::Ref<engine::Transform>> GetRow(engine::Vector3 pos, float radius);
    engine::Routine HideAfter(float seconds);
    void Finish(engine::Vector3 pos);
};

}  // namespace game

REFLECT(game::ExplosionWaveEffect, rows, force, duration, delayBetweenWaves, attenuation, effectsTemplates)
