#pragma once
#include <functional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/serial/reflect.h"
#include "game/items/i_explodable.h"
#include "game/items/i_hittable.h"
#include "game/items/i_poolable.h"
#include "game/items/item_markers.h"

namespace game {

class IColorableComponent;
class IHighlightableComponent;

// The spiral bomb: hit by a chain item beside it, by a striped line or by another bomb, it
// destroys at once every item within kRadius of itself but multicolour items, and sends a
// ring wave through the items around.
class SpiralBomb : public engine::Behaviour, public IHittable, public ISpecial, public IExplodable, public IPoolable {
public:
    static constexpr float kRadius = 1.0f;
    static constexpr const char* kWaveTag = "explosion_wave";

    // authored
    engine::Ref<engine::GameObject> effect;  // kept with the template; the blast shows the pooled wave

    // Set by the first hit of a life, cleared when the pool hands the bomb out. Two touching
    // bombs hit each other: each goes off once.
    bool destroyed = false;

    // IExplodable: the items of every layer within kRadius of `pos` (each once), without the
    // bomb itself and without multicolour items; what the selection previews and the blast hits.
    std::vector<IHighlightableComponent*> GetDestroyItems(engine::Vector3 pos) override;
    // The colour part of each of those items that has one.
    std::vector<IColorableComponent*> GetDestroyItems(engine::Vector2 pos);

    // IHittable: the blast around the bomb, then the callback at once. Later hits of the same
    // life do nothing.
    void Hit(engine::Vector2 position, std::function<void()> callback) override;
    // IPoolable
    void OnGetFromPool(engine::Vector2 position) override;

    // The ring wave from `pos` through the items around the blast's own, then a hit on each of
    // the blast's items (showing its effect and waking what lies above it).
    void DestroyAround(engine::Vector3 pos);
};

}  // namespace game

REFLECT(game::SpiralBomb, effect)
