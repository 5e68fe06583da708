/*
 * Keeps a direction code, shows it through arrows and sprite, and turns it into a blast when the
 * item is hit. The arrows, the sprite, the overlap lines and the beams all read the code from
 * itemType, so it must be set before the look is refreshed. Hit lets one blast through per life
 * and starts HitStriped, which records its targets, shows the beams, wakes the items around and
 * then hands the targets to StripedEffect before running the callback. OnGetFromPool opens the
 * next life with a new code.
 */
#include "game/specials/striped.h"

#include <algorithm>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/layer_mask.h"
#include "engine/core/quaternion.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/sorting_layer.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/level_manager.h"
#include "game/items/i_colorable_component.h"
#include "game/items/i_highlightable_component.h"
#include "game/items/item.h"
#include "game/items/item_physics_manger.h"
#include "game/items/object_pooler.h"
#include "game/playfield/camera_2d_follow.h"
#include "game/playfield/game_layers.h"
#include "game/selection/animation_item.h"
#include "game/specials/striped_effect.h"

namespace game {
namespace {

constexpr float kDiagonalDegrees = 45.0f;

// An unfilled arrow slot is passed over, so callers need not test each one.
void Show(const engine::Ref<engine::GameObject>& object, bool visible) {
    if (object) object->SetActive(visible);
}

// Returns a reference into `looks`, valid only as long as that entry is. A negative code falls to
// the eight-way look, as it does for the arrows, the lines and the beams.
const std::shared_ptr<engine::Sprite>& LookFor(const StripedLooks& looks, int code) {
    switch (code) {
        case 0: return looks.horizontal;
        case 1: return looks.vertical;
        case 2: return looks.cross;
        default: return looks.eight;
    }
}

engine::Vector2 Flat(engine::Vector3 v) { return {v.x, v.y}; }

void Append(std::vector<IHighlightableComponent*>& to, const std::vector<IHighlightableComponent*>& line) {
    to.insert(to.end(), line.begin(), line.end());
}

}  // namespace

// --- direction and look -----------------------------------------------------------------------

void Striped::Awake() {
    // Called for its side effect: it fills the keeper if the highlight has listed its renderers by
    // now. If not, the next call to Keeper tries again.
    Keeper();
    if (!typeSet) {
        // The upper bound is left out, so this gives a row or a column; codes from 2 up have to
        // come from a caller or the level.
        SetType(engine::Random::Range(0, 2));
        return;
    }
    // A code written in by the level: the item shows it from the start.
    ShowArrows();
    if (auto* colour = GetComponent<IColorableComponent>()) ApplyLook(colour->color);
}

void Striped::SetType(int t) {
    if (engine::Application::isPlaying()) BounceIn();
    // Must come before the two refreshes below, which read itemType.
    itemType = t;
    typeSet = true;
    ShowArrows();
    if (auto* colour = GetComponent<IColorableComponent>()) ApplyLook(colour->color);
}

void Striped::BounceIn() {
    auto* bounce = GetComponent<AnimationItem>();
    // Without the bounce nothing would bring the item down again, so it is not lifted.
    if (!bounce || !gameObject()->activeInHierarchy()) return;
    Keeper().SetLayer(engine::SortingLayer::NameToID(kAppearLayer));
    // Each bounce remembers its own number. If SetType starts bounce 2 while bounce 1 still runs,
    // bounce_ is 2 when bounce 1 ends with mine = 1, so only the end of bounce 2 lowers the
    // renderers.
    const int mine = ++bounce_;
    // The callback holds a Ref and tests it, because the item may be gone by the time the bounce
    // ends.
    bounce->BonusAppear([self = engine::Ref<Striped>(this), mine] {
        if (Striped* striped = self.get(); striped && striped->bounce_ == mine)
            striped->Keeper().SetLayer(engine::SortingLayer::NameToID(kRestLayer));
    });
}

void Striped::SettleLayers() {
    // Moving the count on makes the number held by a running bounce stale, so its callback leaves
    // the layer alone.
    ++bounce_;
    Keeper().SetLayer(engine::SortingLayer::NameToID(kRestLayer));
}

OrderKeeper& Striped::Keeper() {
    // A filled keeper is reused as it is: renderers the highlight lists later are not added to it.
    if (!layerKeeper.spriteRenderers.empty()) return layerKeeper;
    // The highlight lists the renderers when it is created, which may be after this component.
    const auto* look = GetComponent<IHighlightableComponent>();
    if (!look || look->spriteRenderers.empty()) return layerKeeper;
    std::vector<engine::SpriteRenderer*> renderers;
    for (const auto& renderer : look->spriteRenderers)
        if (renderer) renderers.push_back(renderer.get());
    layerKeeper = OrderKeeper(gameObject(), renderers);
    return layerKeeper;
}

void Striped::OnGetFromPool(engine::Vector2 /*position*/) {
    destroyed = false;
    // Replaces whatever code the last life had, even one a level gave. A caller that wants another
    // direction must call SetType after taking the item from the pool.
    SetType(engine::Random::Range(0, 2));
    if (auto* circle = GetComponent<engine::CircleCollider2D>()) circle->SetEnabled(true);
}

void Striped::OnColorChanged(int color) { ApplyLook(color); }

void Striped::ShowArrows() {
    // All arrows go off first, so none of the previous code stays visible.
    for (const auto& arrow : Arrows) Show(arrow, false);
    const size_t count = Arrows.size();
    switch (itemType) {
        case 0:
            if (count > 0) Show(Arrows[0], true);
            break;
        case 1:
            if (count > 1) Show(Arrows[1], true);
            break;
        case 2:
            // Stops at two, so with four arrows the diagonals stay hidden; a shorter list shows
            // what it has.
            for (size_t i = 0; i < count && i < 2; ++i) Show(Arrows[i], true);
            break;
        default:
            for (const auto& arrow : Arrows) Show(arrow, true);
            break;
    }
}

void Striped::ApplyLook(int color) {
    // The colour is an index into `looks`. With six entries 0 to 5 are accepted, while -1 or 6
    // leaves the present sprite in place, as an empty sprite slot does below.
    if (color < 0 || static_cast<size_t>(color) >= looks.size()) return;
    const std::shared_ptr<engine::Sprite>& sprite = LookFor(looks[static_cast<size_t>(color)], itemType);
    if (!sprite) return;
    if (engine::SpriteRenderer* renderer = Item::FindRenderer(*gameObject())) renderer->sprite = sprite;
}

// --- the hit ----------------------------------------------------------------------------------

void Striped::Hit(engine::Vector2 pos, std::function<void()> callback) {
    // Tested before the flag is set, so a hit on an inactive item does not use up its blast. A
    // refused hit drops its callback without running it.
    if (destroyed || !gameObject()->activeInHierarchy()) return;
    // Set before the coroutine starts, so a hit that arrives during its two waits is already
    // refused.
    destroyed = true;
    if (LevelManager::THIS) ++LevelManager::THIS->counters.striped;
    StartCoroutine(HitStriped(pos, std::move(callback)));
}

engine::Routine Striped::HitStriped(engine::Vector2 pos, std::function<void()> callback) {
    const engine::Vector3 at{pos.x, pos.y, 0.0f};
    // Taken now, with the lives the items are in: the sweep hits only those still in them.
    StripedEffect::Targets items;
    for (IHighlightableComponent* item : GetDestroyItems(at)) items.push_back(StripedEffect::Target::Of(item));
    StrippedShow(pos, itemType);
    // Items can leave play or begin another life during this wait; current() drops those below,
    // before the corners are measured.
    co_await engine::WaitForEndOfFrame{};

    StripedEffect::Targets animatedItems;
    std::vector<IHighlightableComponent*> live;
    for (const StripedEffect::Target& t : items)
        if (IHighlightableComponent* item = t.current()) live.push_back(item);
    // Lines with nothing on them have no corners to wake or swing around.
    if (!live.empty()) {
        const auto sum = [](const IHighlightableComponent* item) {
            const engine::Vector3 p = item->transform()->position();
            return p.x + p.y;
        };
        // Sorting by x + y puts the lower left item first and the upper right one last. For a row
        // at y = 2 from x = -3 to 3 the sums run from -1 to 5, and with the margin of 4 the
        // corners become (-7, -2) and (7, 6).
        std::stable_sort(live.begin(), live.end(), [&sum](auto* a, auto* b) { return sum(a) < sum(b); });
        const engine::Vector3 margin{kAroundMargin, kAroundMargin, kAroundMargin};
        const engine::Vector3 min = live.front()->transform()->position() - margin;
        const engine::Vector3 max = live.back()->transform()->position() + margin;
        // For the eight-way codes animatedItems stays empty, since the ring wave is started from
        // the blasted items alone.
        if (SweepsLines(itemType)) {
            for (engine::Collider2D* collider :
                 engine::Physics2D::OverlapAreaAll(Flat(min), Flat(max), 1 << GameLayers::kItem))
                if (auto* look = collider->GetComponent<IHighlightableComponent>())
                    animatedItems.push_back(StripedEffect::Target::Of(look));
        }
        // Runs for every code and takes the corners already widened, so the woken area reaches 4 +
        // 2 = 6 past the outer items on either side.
        PullItemsAbove(min, max);
    }
    co_await engine::WaitForEndOfFrame{};

    // Must come before the callback, which may end this item's life. Both lists are moved out here
    // and must not be read afterwards.
    StripedEffect::StartEffect(std::move(items), at, itemType, std::move(animatedItems));
    // The item's own destruction goes on now; the sweep runs on by itself.
    if (callback) callback();
}

void Striped::PullItemsAbove(engine::Vector3 min, engine::Vector3 max) {
    // A direction of 0 counts with the negative ones: the reach then runs towards smaller y.
    const float s = Camera2DFollow::direction <= 0.0f ? -1.0f : 1.0f;
    const engine::Vector2 a{min.x - kWakeSideMargin, min.y};
    // From corners (-7, -2) and (7, 6), s = 1 gives (-9, -2) to (9, 21). With s = -1 the second
    // corner is (9, -9), which the sorting below turns into (-9, -9) to (9, -2).
    const engine::Vector2 b{max.x + kWakeSideMargin, max.y + kWakeReach * s};
    // Played upwards, the reach runs down the level: the corners are put back in order.
    const engine::Vector2 low{std::min(a.x, b.x), std::min(a.y, b.y)};
    const engine::Vector2 high{std::max(a.x, b.x), std::max(a.y, b.y)};
    std::vector<ItemPhysicsManger*> woken;
    for (engine::Collider2D* collider : engine::Physics2D::OverlapAreaAll(low, high, 1 << GameLayers::kItem)) {
        auto* physics = collider->GetComponent<ItemPhysicsManger>();
        // One wake per item, so the count of woken bodies stays true.
        if (!physics || std::find(woken.begin(), woken.end(), physics) != woken.end()) continue;
        woken.push_back(physics);
        physics->SetSleep(false);
    }
}

// --- the lines --------------------------------------------------------------------------------

std::vector<IHighlightableComponent*> Striped::GetDestroyItems(engine::Vector3 pos) {
    // Passed to each line so that the blast does not list its own source. The lines are added in
    // the order BeamAngles uses.
    const engine::GameObject* self = gameObject();
    std::vector<IHighlightableComponent*> items;
    switch (itemType) {
        case 0:
            Append(items, GetRowRaycast(pos, self));
            break;
        case 1:
            Append(items, GetColumnRaycast(pos, self));
            break;
        case 2:
            Append(items, GetRowRaycast(pos, self));
            Append(items, GetColumnRaycast(pos, self));
            break;
        default:
            Append(items, GetRowRaycast(pos, self));
            Append(items, GetColumnRaycast(pos, self));
            Append(items, GetLeftDiagonal(pos, self));
            Append(items, GetRightDiagonal(pos, self));
            break;
    }
    return items;
}

std::vector<IHighlightableComponent*> Striped::GetRowRaycast(engine::Vector3 pos, const engine::GameObject* self) {
    return Line(pos, kRowSize, engine::CapsuleDirection2D::Horizontal, 0.0f, self);
}

std::vector<IHighlightableComponent*> Striped::GetColumnRaycast(engine::Vector3 pos, const engine::GameObject* self) {
    // The angle stays 0 as for the row: the size and the capsule direction make it upright, while
    // the beam for the same line is turned by 90.
    return Line(pos, kColumnSize, engine::CapsuleDirection2D::Vertical, 0.0f, self);
}

std::vector<IHighlightableComponent*> Striped::GetLeftDiagonal(engine::Vector3 pos, const engine::GameObject* self) {
    // Both diagonals are the same upright capsule turned by equal angles to opposite sides.
    return Line(pos, kDiagonalSize, engine::CapsuleDirection2D::Vertical, kDiagonalDegrees, self);
}

std::vector<IHighlightableComponent*> Striped::GetRightDiagonal(engine::Vector3 pos, const engine::GameObject* self) {
    return Line(pos, kDiagonalSize, engine::CapsuleDirection2D::Vertical, -kDiagonalDegrees, self);
}

std::vector<IHighlightableComponent*> Striped::Line(engine::Vector3 pos, engine::Vector2 size,
                                                    engine::CapsuleDirection2D direction, float angle,
                                                    const engine::GameObject* self) {
    std::vector<IHighlightableComponent*> line;
    // The overlap covers all layers; the component test below, not a layer, decides what counts as
    // an item.
    for (engine::Collider2D* collider :
         engine::Physics2D::OverlapCapsuleAll(Flat(pos), size, direction, angle, engine::LayerMask::kAllLayers)) {
        // Compares objects, not colliders, so every collider of `self` is passed over. A null
        // `self` leaves nothing out.
        if (collider->gameObject() == self) continue;
        // Walls, triggers and other colliders without a selection look are not items.
        auto* item = collider->GetComponent<IHighlightableComponent>();
        // An item with several colliders comes up once for each of them and is kept once.
        if (!item || std::find(line.begin(), line.end(), item) != line.end()) continue;
        line.push_back(item);
    }
    return line;
}

// --- the beams --------------------------------------------------------------------------------

std::vector<float> Striped::BeamAngles(int type) {
    switch (type) {
        case 0: return {0.0f};
        case 1: return {90.0f};
        case 2: return {0.0f, 90.0f};
        // The default must cover the same codes as the one in GetDestroyItems, or the beams would
        // not match the lines that are hit.
        default: return {0.0f, 90.0f, kDiagonalDegrees, -kDiagonalDegrees};
    }
}

void Striped::StrippedShow(engine::Vector2 pos, int type) {
    if (!ObjectPooler::Instance) return;
    for (float angle : BeamAngles(type)) {
        // An empty pool skips the beam; the blast goes on without it.
        const PooledObject beam = ObjectPooler::Instance->GetPooledObject(kBeamTag);
        if (!beam) continue;
        engine::Transform* t = beam->transform();
        // A pooled beam may still have the place and turn of its last use, so both are set each
        // time. No handle is kept: the beam has to go back to the pool by itself.
        t->SetPosition({pos.x, pos.y, 0.0f});
        t->SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, angle));
    }
}

}  // namespace game
