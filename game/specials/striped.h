#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/physics/physics_types.h"
#include "engine/render/sprite.h"
#include "engine/serial/reflect.h"
#include "game/items/i_color_changable.h"
#include "game/items/i_explodable.h"
#include "game/items/i_hittable.h"
#include "game/items/i_poolable.h"
#include "game/items/item_markers.h"
#include "game/items/order_keeper.h"

namespace game {

class IHighlightableComponent;

// The four looks of one colour's striped item, by direction code.
struct StripedLooks {
    std::shared_ptr<engine::Sprite> horizontal;  // 0: the row
    std::shared_ptr<engine::Sprite> vertical;    // 1: the column
    std::shared_ptr<engine::Sprite> cross;       // 2: row and column
    std::shared_ptr<engine::Sprite> eight;       // 3: row, column and both diagonals
};

// A striped item: a coloured item that carries a blast direction, shown by its stripes and its
// arrows. A chain of six or more leaves one behind (its direction grows with the chain), the
// end-of-level bonus and opened gift boxes make more, and a level may place them. Hit, it
// destroys every item on its lines: the row (code 0), the column (1), both (2) or both and the
// two diagonals (3, and any other code). A beam shows along each line, the items around the
// lines are woken and swing with a shock wave, and a sweep on an object of its own hits the
// found items nearest first, about a tenth of them a frame, while the striped item itself goes
// two frames after the hit.
class Striped : public engine::Behaviour,
                public IHittable,
                public ISpecial,
                public IExplodable,
                public IPoolable,
                public IColorChangable {
public:
    static constexpr const char* kBeamTag = "striped_effect";
    // Where a new striped item draws while it bounces in, and where it rests afterwards.
    static constexpr const char* kAppearLayer = "Level2";
    static constexpr const char* kRestLayer = "Default";
    // The thin capsules each line is found with: long enough to cross any level, one item
    // thick for the row and the column, thinner along the diagonals.
    static constexpr engine::Vector2 kRowSize{25.0f, 0.5f};
    static constexpr engine::Vector2 kColumnSize{0.5f, 25.0f};
    static constexpr engine::Vector2 kDiagonalSize{0.1f, 25.0f};
    // The found items' corners are widened by this to find the items the wave swings.
    static constexpr float kAroundMargin = 4.0f;
    // The waking rectangle reaches this much further sideways, and this far up the level.
    static constexpr float kWakeSideMargin = 2.0f;
    static constexpr float kWakeReach = 15.0f;

    // authored
    // Arrow children: the one shown for code 0 first, for code 1 second, the diagonals after.
    std::vector<engine::Ref<engine::GameObject>> Arrows;
    // One entry per item colour.
    std::vector<StripedLooks> looks;
    // The direction code: 0 row, 1 column, 2 both, anything else eight ways. A level that
    // places a striped item writes it here with typeSet, so the item keeps it.
    int itemType = 0;
    bool typeSet = false;  // SetType has run (or the code was given)

    // state
    // Set by the first hit of the item's life; every later hit until the pool hands the item
    // out again is ignored, so one item never sweeps its lines twice.
    bool destroyed = false;
    // The item's sprite renderers (those its IHighlightableComponent lists), lifted while the
    // item bounces in.
    OrderKeeper layerKeeper;

    // lifecycle
    void Awake() override;

    // Takes direction code `t`: the arrows and the look of the item's colour follow it. While
    // the game runs, the item also bounces in (AnimationItem::BonusAppear) on kAppearLayer and
    // goes down to kRestLayer when the bounce ends.
    void SetType(int t);
    // Ends the lift of a bounce under way: the renderers go to kRestLayer now, and the bounce
    // no longer moves them when it ends. For a striped item that flies off at once and must
    // land on the layer the field rests on.
    void SettleLayers();

    // IPoolable: a fresh direction, 0 or 1 at random, a new life that can be hit, and the
    // circle collider on again.
    void OnGetFromPool(engine::Vector2 position) override;
    // IColorChangable: the look follows the colour.
    void OnColorChanged(int color) override;
    // IHittable: sets the item off (HitStriped), once per life. `callback`, the rest of the
    // item's destruction, runs two frames later.
    void Hit(engine::Vector2 pos, std::function<void()> callback) override;
    // IExplodable: the items on this item's lines through `pos`, each line after the other and
    // each line's items once, so an item on two lines is listed twice. The item itself and
    // colliders without a selection look (walls) are not listed.
    std::vector<IHighlightableComponent*> GetDestroyItems(engine::Vector3 pos) override;
    // One beam from the pool at `pos` for each line of code `type`: 0°, 90°, then 45° and −45°.
    void StrippedShow(engine::Vector2 pos, int type);

    // The lines, each one capsule overlap centred on `pos` without `self`'s own colliders.
    static std::vector<IHighlightableComponent*> GetRowRaycast(engine::Vector3 pos, const engine::GameObject* self);
    static std::vector<IHighlightableComponent*> GetColumnRaycast(engine::Vector3 pos, const engine::GameObject* self);
    static std::vector<IHighlightableComponent*> GetLeftDiagonal(engine::Vector3 pos, const engine::GameObject* self);
    static std::vector<IHighlightableComponent*> GetRightDiagonal(engine::Vector3 pos, const engine::GameObject* self);
    // The beam angles of a code, in the order they are shown.
    static std::vector<float> BeamAngles(int type);
    // Codes 0 to 2 sweep lines across the field and push the items beside them away (the line
    // wave); every other code also sweeps both diagonals and pushes in rings.
    static bool SweepsLines(int type) { return type >= 0 && type <= 2; }
    // Wakes every asleep item in the rectangle over `min` .. `max`, widened sideways and
    // stretched up the level (down it when the level is played upwards).
    static void PullItemsAbove(engine::Vector3 min, engine::Vector3 max);

private:
    engine::Routine HitStriped(engine::Vector2 pos, std::function<void()> callback);
    void ShowArrows();
    void ApplyLook(int color);
    void BounceIn();
    // The keeper over the highlight's renderers, made once the highlight has listed them.
    OrderKeeper& Keeper();
    static std::vector<IHighlightableComponent*> Line(engine::Vector3 pos, engine::Vector2 size,
                                                      engine::CapsuleDirection2D direction, float angle,
                                                      const engine::GameObject* self);

    // Counts the bounces begun; only the latest one may put the renderers to rest.
    int bounce_ = 0;
};

}  // namespace game

REFLECT(game::StripedLooks, horizontal, vertical, cross, eight)
REFLECT(game::Striped, Arrows, looks, itemType, typeSet)
