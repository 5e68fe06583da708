/*
 * Refills a rectangle of the playfield with pooled items. Awake fixes the rectangle and the bounds
 * of the random spots, then starts the timer and the designed sequence where they are set; later
 * requests arrive through GenerateItems. An accepted request becomes a Run coroutine, which places
 * items one by one through the two GenItem overloads, both fed by TakeFromPool. destroyCounter
 * links the two ends: CountDestroyedAt raises it and a run lowers it for each item placed. The
 * area has to be taken before the limits are measured, because a side without a wall falls back to
 * the rectangle's edge.
 */
#include "game/items/generator_items.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/mathf.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "game/core/level_manager.h"
#include "game/core/level_scriptable.h"
#include "game/items/current_level_asset.h"
#include "game/items/i_colorable_component.h"
#include "game/items/i_poolable_component.h"
#include "game/items/item_physics_manger.h"
#include "game/items/object_pooler.h"
#include "game/playfield/level_settings.h"
#include "game/specials/striped.h"

namespace game {
namespace {

using engine::Vector2;

// The objects that hold, or are, something the player still collects, by component name,
// with what each counts for: a big nested box holds two, a super big one four.
struct CollectHolder {
    std::string_view typeName;
    int counts;
};
constexpr std::array<CollectHolder, 7> kCollectHolders = {{
    {"Diamond", 1},
    {"NestedBig", 2},
    {"NestedSuperBig", 4},
    {"Nested", 1},
    {"NestedSmall", 1},
    {"Lock", 1},
    {"GiftBox", 1},
}};

// The rectangle's world corners as the generator uses them: from the bottom-left corner, the
// width cut to whole units, the height as it is.
engine::Rect WorldRectOf(const engine::RectTransform& rect) {
    engine::Vector3 corners[4];
    rect.GetWorldCorners(corners);
    // A width of 6.8 becomes 6 and one below a unit becomes 0, so a strip at the right edge can
    // lie outside the area used for counting.
    const float width = std::trunc(corners[3].x - corners[0].x);
    return {corners[0].x, corners[0].y, width, corners[1].y - corners[0].y};
}

// The x of the nearest level wall (an edge collider on the "Border" layer) along the ray, if any.
std::optional<float> WallAlong(Vector2 from, Vector2 direction) {
    const int mask = engine::LayerMask::GetMask({LevelSettings::kBorderLayer});
    std::optional<float> nearest;
    // The loop stops at the first edge collider, so the result is the nearest wall only because
    // the hits come ordered by distance. Other collider shapes on the layer are passed over.
    for (const engine::RaycastHit2D& hit :
         engine::Physics2D::RaycastAll(from, direction, engine::Physics2D::kInfinity, mask)) {
        if (!dynamic_cast<const engine::EdgeCollider2D*>(hit.collider)) continue;
        nearest = hit.point.x;
        break;
    }
    return nearest;
}

bool IsLevelPlaying() { return LevelManager::THIS && LevelManager::THIS->gameStatus() == GameState::Playing; }

}  // namespace

// --- set-up --------------------------------------------------------------------------------------

void GeneratorItems::Awake() {
    This = this;
    TakeArea();
    // The trigger only senses: items must fall through it.
    if (engine::CircleCollider2D* trigger = NotGenerateTrigger()) trigger->SetIsTrigger(true);
    if (!isFixedXLimit) MeasureXLimit();
    if (isGenerateByTime) StartCoroutine(GenerateByTime());
    // Nothing is tracked yet, so the rule about leftover items in GenerateItems cannot hold back
    // this first sequence.
    if (IsDesigned()) GenerateItems(0);
}

void GeneratorItems::TakeArea() {
    rectTransform = dynamic_cast<engine::RectTransform*>(transform());
    if (!rectTransform) {
        const engine::Vector3 at = transform()->position();
        // A zero-sized area keeps the later steps working: MeasureXLimit then uses the generator's
        // own x on a side without a wall. boxcollider stays empty on this path.
        worldRect = {at.x, at.y, 0.0f, 0.0f};
        engine::Log::Error("GeneratorItems on '{}': the object has no RectTransform, so the generator has no area",
                           gameObject()->name());
        return;
    }
    // Taken once; moving the object later does not move the area in which items are counted.
    worldRect = WorldRectOf(*rectTransform);
    // The trigger covers the rectangle whatever its pivot.
    const engine::Rect local = rectTransform->rect();
    boxcollider = gameObject()->AddComponent<engine::BoxCollider2D>();
    boxcollider->SetIsTrigger(true);
    boxcollider->SetSize(local.size());
    boxcollider->SetOffset(local.center());
}

// Casts one ray to each side from the generator's position, so a wall counts only if it crosses
// that height.
void GeneratorItems::MeasureXLimit() {
    const engine::Vector3 at = transform()->position();
    const Vector2 from{at.x, at.y};
    const std::optional<float> left = WallAlong(from, Vector2::left());
    const std::optional<float> right = WallAlong(from, Vector2::right());
    // A side with no wall keeps the rectangle's own edge, so a spot can never land beyond a
    // wall that is there nor come from a bound the other side measured.
    x_limit.x = left ? *left + kWallMargin : worldRect.xMin();
    // Walls at x = -4 and x = 4 give the limits -3.5 and 3.5.
    x_limit.y = right ? *right - kWallMargin : worldRect.xMax();
    if (!left || !right) {
        const char* side = !left && !right ? "left or right" : (!left ? "left" : "right");
        engine::Log::Warning(
            "GeneratorItems on '{}': no level wall to the {} of ({}, {}); the rectangle bounds the "
            "spots there",
            gameObject()->name(), side, at.x, at.y);
    }
}

void GeneratorItems::OnDestroy() {
    // A generator that woke later may have taken This over, and its reference must survive the end
    // of this one.
    if (This.get() == this) This.Reset();
}

void GeneratorItems::Update() { PruneControlled(); }

void GeneratorItems::PruneControlled() {
    // A handle goes stale when that life of the object ends, so an object the pool has handed out
    // again is not mistaken for one of this generator's items.
    std::erase_if(controlledComponents, [](const PooledObject& o) { return !o.IsCurrent(); });
}

// --- asking for items ----------------------------------------------------------------------------

void GeneratorItems::GenerateItems(int count) {
    if (!gameObject()->activeInHierarchy()) return;
    if (IsDesigned()) {
        PruneControlled();
        // With three or more items left the request is dropped, not queued; the caller has to ask
        // again.
        if (controlledComponents.size() > 2) return;
        engine::Log::Debug("Start couroutine Gene controlled colors!");
        StartCoroutine(Run(0));
        return;
    }
    // Whole-number division: 7 destroyed objects shared among 2 generators ask for 3 here, and 1
    // shared among 2 asks for none. The remainder stays in destroyCounter.
    const int n = count <= 0 ? destroyCounter : destroyCounter / count;
    // Zero must not get through to Run, which reads it as a wish to fill the rectangle up to the
    // cap.
    if (n <= 0 || !IsLevelPlaying()) return;
    StartCoroutine(Run(n));
}

engine::Routine GeneratorItems::GenerateByTime() {
    while (true) {
        co_await engine::WaitForSeconds{kTimerSeconds};
        // A tick that falls into a run is skipped, so the timer does not stack a second fill on
        // one still dropping items.
        if (isGenerating) continue;
        // The timer fills whatever the state: the level fills itself while it opens.
        if (IsDesigned())
            GenerateItems(0);
        else
            StartCoroutine(Run(0));
    }
}

// Negative when more items lie inside than the cap allows; a run then places nothing.
int GeneratorItems::Room() { return maxItemVisisbles - CountItemPhysicsObjects(); }

int GeneratorItems::RunAmount(int count, int room) const {
    // A fill takes all the room and leaves fracAmount out of account.
    if (count == 0) return room;
    // The request is cut to the room first and scaled afterwards: 8 asked for with room for 6 and
    // a fracAmount of 0.5 gives 3, not 4.
    const int capped = engine::Mathf::Clamp(count, 0, engine::Mathf::Clamp(room, 0, maxItemVisisbles));
    return engine::Mathf::RoundToInt(fracAmount * static_cast<float>(capped));
}

engine::Routine GeneratorItems::Run(int count) {
    // Checked once, before the first item; an item that enters the trigger later does not stop the
    // run. A run refused here leaves destroyCounter as it was, so the debt waits for the next
    // request.
    if (isUsingNotGenerateTrigger && ItemInsideTrigger()) co_return;
    isGenerating = true;
    // This branch uses neither the count nor the cap: the whole sequence drops however full the
    // rectangle is.
    if (IsDesigned()) {
        // A copy: the sequence may be edited while it is being dropped.
        const std::vector<int> sequence = definedColors;
        for (int code : sequence) {
            co_await engine::WaitForSeconds{spawnSpeed};
            const CodedItem coded = CodedItem::Decode(code);
            // Only a placed item replaces something; what the pool could not give stays owed.
            if (GenItem(coded.kind, coded.color)) destroyCounter -= 1;
        }
        isGenerating = false;
        co_return;
    }
    // The amount is settled before the first wait, so items that enter or leave while the run is
    // dropping do not change it.
    const int n = RunAmount(count, Room());
    for (int i = 0; i < n; ++i) {
        co_await engine::WaitForSeconds{spawnSpeed};
        // A timed fill can place more than was destroyed and take the counter below zero, which
        // GenerateItems treats as nothing owed.
        if (GenChosenItem()) destroyCounter -= 1;
    }
    // Something is still owed when the cap, fracAmount or the pool kept the run short. The nested
    // box itself does not lower the counter.
    if (destroyCounter > 0) AddNestedIfNeeded();
    isGenerating = false;
}

engine::CircleCollider2D* GeneratorItems::NotGenerateTrigger() const {
    engine::Transform* child = transform()->Find(kTriggerName);
    return child ? child->gameObject()->GetComponent<engine::CircleCollider2D>() : nullptr;
}

bool GeneratorItems::ItemInsideTrigger() {
    engine::CircleCollider2D* trigger = NotGenerateTrigger();
    if (!trigger) {
        engine::Log::Warning(
            "GeneratorItems on '{}': isUsingNotGenerateTrigger is set but there is no '{}' with a "
            "circle collider; nothing holds the generator back",
            gameObject()->name(), kTriggerName);
        return false;
    }
    // Only items whose position lies in the rectangle are tested, and by that point alone: one
    // that merely overlaps the trigger with its edge does not hold the generator back. Making the
    // list also refreshes visibleItems.
    for (ItemPhysicsManger* item : GetItemPhysicsObjects()) {
        const engine::Vector3 p = item->transform()->position();
        if (trigger->OverlapPoint({p.x, p.y})) return true;
    }
    return false;
}

PooledObject GeneratorItems::GenChosenItem() {
    if (!limitedGenTypes.empty()) {
        // The upper bound is exclusive, so the pick is a valid index; the check for an empty list
        // above keeps the range from being empty.
        const int pick = engine::Random::Range(0, static_cast<int>(limitedGenTypes.size()));
        const CodedItem coded = CodedItem::Decode(limitedGenTypes[static_cast<size_t>(pick)].itemTypeInt);
        return GenItem(coded.kind, coded.color);
    }
    // r runs from 1 to 100: a ratio of 0.25 makes a flower for 1 to 25, and a ratio of 0 never
    // does.
    const int r = engine::Random::Range(1, 101);
    return GenItem(ratioGetFlowers * 100.0f >= static_cast<float>(r) ? kFlowerItemTag : kItemTag);
}

// Covers the whole scene, not just this rectangle. With a goal of 10, 3 collected, and one
// NestedBig and one Lock in play, 10 - 3 - (2 + 1) leaves 4.
int GeneratorItems::StillToCollect() const {
    const LevelScriptable* level = CurrentLevelAsset();
    int held = 0;
    for (const auto& object : engine::Runtime::Get().objects()) {
        // Objects resting inactive in the pool hold nothing the player can reach, so they must not
        // count.
        if (!object->activeInHierarchy() || object->markedForDestroy()) continue;
        for (const auto& component : object->components())
            for (const CollectHolder& holder : kCollectHolders)
                if (component->typeName() == holder.typeName) held += holder.counts;
    }
    const int collected = LevelManager::THIS ? LevelManager::THIS->TargetDiamonds : 0;
    return (level ? level->Collect : 0) - collected - held;
}

void GeneratorItems::AddNestedIfNeeded() {
    // Run calls this once at its end, so a run adds one box at most, and the next one counts the
    // field anew.
    if (StillToCollect() > 0) GenItem(kNestedTag);
}

// --- placing one item ------------------------------------------------------------------------------

PooledObject GeneratorItems::TakeFromPool(std::string_view tag) {
    PooledObject taken;
    if (ObjectPooler::Instance) taken = ObjectPooler::Instance->GetPooledObject(tag);
    // The tag is recorded only on a failure, and insert reports true just the first time, so a
    // pool that stays empty does not flood the log. A missing pooler ends in the same message.
    if (!taken && reportedTags_.insert(std::string(tag)).second)
        engine::Log::Error("Make sure you have added {} to the pool OR marked it for editor", tag);
    return taken;
}

engine::Vector2 GeneratorItems::SpawnPoint() const {
    const engine::Transform* spawn = transform()->Find(kSpawnPosName);
    const engine::Vector3 at = (spawn ? spawn : transform())->position();
    return {at.x, at.y};
}

PooledObject GeneratorItems::GenItem(ItemType type, int color) {
    const PooledObject made = TakeFromPool(PoolTagOf(type));
    if (!made) return {};
    if (auto* poolable = made->GetComponent<IPoolableComponent>()) poolable->SetupFromPool(SpawnPoint());
    if (ForcesNoColor(type)) color = kNoColor;
    for (IColorableComponent* part : made->GetComponentsInChildren<IColorableComponent>(true)) part->SetColor(color);
    // Zero is a valid stripe direction; only a negative value means the kind has no stripes.
    if (const int subtype = StripedSubtypeOf(type); subtype >= 0)
        for (Striped* striped : made->GetComponentsInChildren<Striped>(true)) striped->SetType(subtype);
    for (ItemPhysicsManger* physics : made->GetComponentsInChildren<ItemPhysicsManger>(true))
        physics->SetForce(spawnDirection * force);
    // Designed mode decides from this list whether to drop its sequence again, so each item made
    // by kind has to be entered.
    controlledComponents.push_back(made);
    return made;
}

PooledObject GeneratorItems::GenItem(std::string_view tag) {
    const PooledObject made = TakeFromPool(tag);
    if (!made) return {};
    Vector2 at;
    if (isFromSpawnPos) {
        at = SpawnPoint();
    } else {
        const engine::Vector3 own = transform()->localPosition();
        // Without a RectTransform the local position stands in for the row.
        const Vector2 row = rectTransform ? rectTransform->anchoredPosition() : Vector2{own.x, own.y};
        // The offset lies within kSpread either way and favours the middle, since a random point
        // in a disc has an x near 0 more often than near its rim.
        const float x = row.x + kSpread * engine::Random::insideUnitCircle().x;
        // A spot past a limit is moved onto it, not drawn again: with a right limit of 3.5, an x
        // of 4.4 becomes 3.5.
        at = {engine::Mathf::Clamp(x, x_limit.x, x_limit.y), row.y};
    }
    if (auto* poolable = made->GetComponent<IPoolableComponent>()) poolable->SetupFromPool(at);
    for (IColorableComponent* part : made->GetComponentsInChildren<IColorableComponent>(true))
        part->RandomColorOnAwake = true;
    // Unlike items made by kind, this one is not entered in controlledComponents.
    return made;
}

// --- what lies in the rectangle --------------------------------------------------------------------

std::vector<engine::GameObject*> GeneratorItems::GetVisibleObjects() const {
    std::vector<engine::GameObject*> inside;
    for (const auto& object : engine::Runtime::Get().objects()) {
        if (!object->activeInHierarchy() || object->markedForDestroy()) continue;
        const engine::Vector3 p = object->transform()->position();
        if (worldRect.Contains({p.x, p.y})) inside.push_back(object.get());
    }
    return inside;
}

// Has to apply the same tests as GetVisibleObjects and GetItemPhysicsObjects, or the room for new
// items would be worked out from a different set than the listed one.
bool GeneratorItems::HoldsItemPhysics(const engine::GameObject& object) const {
    if (!object.activeInHierarchy() || object.markedForDestroy()) return false;
    const engine::Vector3 p = object.transform()->position();
    return worldRect.Contains({p.x, p.y}) && object.GetComponent<ItemPhysicsManger>() != nullptr;
}

int GeneratorItems::CountItemPhysicsObjects() {
    // The timer asks every second on every generator: counted without making the lists.
    visibleItems = 0;
    for (const auto& object : engine::Runtime::Get().objects())
        if (HoldsItemPhysics(*object)) ++visibleItems;
    return visibleItems;
}

std::vector<ItemPhysicsManger*> GeneratorItems::GetItemPhysicsObjects() {
    std::vector<ItemPhysicsManger*> items;
    // The pointers own nothing; use the list at once and do not keep it across a wait.
    for (engine::GameObject* object : GetVisibleObjects())
        if (auto* physics = object->GetComponent<ItemPhysicsManger>()) items.push_back(physics);
    visibleItems = static_cast<int>(items.size());
    return items;
}

void GeneratorItems::CountDestroyedAt(engine::Vector2 position) {
    // Where rectangles overlap, each generator takes on the debt, so one destroyed object may be
    // replaced more than once.
    for (GeneratorItems* generator : engine::FindObjectsOfType<GeneratorItems>())
        if (generator->worldRect.Contains(position)) generator->destroyCounter += 1;
}

}  // namespace game
