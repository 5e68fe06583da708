#pragma once
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/vector2.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/render/rect.h"
#include "engine/serial/reflect.h"
#include "engine/ui/rect_transform.h"
#include "game/items/generator_settings.h"
#include "game/items/item_type.h"
#include "game/items/pooled_object.h"

namespace game {

class ItemPhysicsManger;

// An item generator: a rectangle of the playfield that replaces what was destroyed in it.
// It counts the objects destroyed inside its rectangle (destroyCounter) and, when asked after
// a move, drops that many new items from the pool, one every spawnSpeed seconds, never more
// than its cap minus the items already inside. Instead it can drop a designed sequence of
// items (definedColors), top itself up once a second, hold back while an item covers its
// trigger, and add a nested box when the level still needs more to collect than the field
// holds. It chooses each new item's kind; an ordinary item draws its own colour.
//
// The object carries a RectTransform (the rectangle; its anchored position is the row the
// items asked for by tag drop from) and two children found by name: "spawn_pos", where items
// of a given kind start, and, with the trigger option, "triggerNoGenerate" with a circle
// collider.
class GeneratorItems : public engine::Behaviour, public GeneratorSettings {
public:
    static constexpr const char* kSpawnPosName = "spawn_pos";
    static constexpr const char* kTriggerName = "triggerNoGenerate";
    static constexpr const char* kNestedTag = "nested";
    static constexpr float kTimerSeconds = 1.0f;
    // Random spots keep this far from the walls the set-up finds: an item's radius.
    static constexpr float kWallMargin = 0.5f;
    // Random spots spread this far either side of the rectangle's anchored position.
    static constexpr float kSpread = 3.0f;

    // The generator created last.
    inline static engine::Ref<GeneratorItems> This;

    // state
    int visibleItems = 0;  // items inside the rectangle at the last count
    bool isGenerating = false;
    engine::Ref<engine::BoxCollider2D> boxcollider;  // trigger over the rectangle, added when created
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Rect worldRect;  // the rectangle in world units, taken when created
    // Items this generator produced by kind that are still in the life it gave them.
    std::vector<PooledObject> controlledComponents;

    // lifecycle
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Asks for a run. In designed mode the whole sequence is dropped again once no more than
    // two of its items are left. Otherwise destroyCounter (shared among `count` generators
    // when count > 0) items are dropped, only while the level is being played.
    void GenerateItems(int count = 0);

    // An item of `type` (None: an ordinary item) in `color` (a negative colour keeps the one it
    // drew; the multicolour item has none) at the spawn point, pushed by spawnDirection ×
    // force and kept in controlledComponents. A striped kind's item takes the kind's direction. Nothing (and one error line per tag) when the
    // pool cannot serve the kind.
    PooledObject GenItem(ItemType type, int color);
    // An object of the pool tag at a random spot of the row (or the spawn point with
    // isFromSpawnPos); it draws its own colour from now on. Nothing when the pool has none.
    PooledObject GenItem(std::string_view tag);

    // Every active object whose position lies inside worldRect, in scene order.
    std::vector<engine::GameObject*> GetVisibleObjects() const;
    // Their item physics controllers; their number goes to visibleItems.
    std::vector<ItemPhysicsManger*> GetItemPhysicsObjects();

    // A destroyed object counts for every live generator whose rectangle holds its position.
    static void CountDestroyedAt(engine::Vector2 position);

    bool IsDesigned() const { return !definedColors.empty(); }
    // Where items of a given kind start: the world position of "spawn_pos" (the generator's
    // own position when it has none).
    engine::Vector2 SpawnPoint() const;

private:
    void TakeArea();
    void MeasureXLimit();
    void PruneControlled();
    engine::CircleCollider2D* NotGenerateTrigger() const;
    bool ItemInsideTrigger();
    // Room for new items: the cap minus what lies in the rectangle now.
    int Room();
    // Whether the object is one GetItemPhysicsObjects lists.
    bool HoldsItemPhysics(const engine::GameObject& object) const;
    // How many GetItemPhysicsObjects would list; the number goes to visibleItems.
    int CountItemPhysicsObjects();
    // How many items a normal run of `count` places.
    int RunAmount(int count, int room) const;
    // One item of the generator's own choice.
    PooledObject GenChosenItem();
    void AddNestedIfNeeded();
    int StillToCollect() const;
    PooledObject TakeFromPool(std::string_view tag);

    engine::Routine Run(int count);
    engine::Routine GenerateByTime();

    std::set<std::string, std::less<>> reportedTags_;
};

}  // namespace game

REFLECT_DERIVED(game::GeneratorItems, game::GeneratorSettings)
