#pragma once
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/serial/object_template.h"
#include "engine/serial/reflect.h"
#include "game/core/execution_order.h"
#include "game/items/pooled_object.h"
#include "game/items/pooler_scriptable.h"

namespace game {

// The one pool of field objects: items and short-lived effects are made from templates when
// the level starts and reused, so play itself creates nothing while the pool holds enough.
// Copies are handed out by tag; a copy is free while its object is inactive, and its owner
// gives it back by deactivating it. Entries come from the pool settings asset.
class ObjectPooler : public engine::Behaviour {
public:
    static constexpr const char* DefaultRootObjectPoolName = "Pooled Objects";
    // Before the level controller, which asks for copies while it prepares the level.
    static constexpr int kExecutionOrder = execution_order::kObjectPooler;

    // authored
    // A grouping object with this name is made at the scene root instead of under the pool.
    std::string rootPoolName = DefaultRootObjectPoolName;

    // Every copy the pool made, active or not, in the order made.
    std::vector<engine::Ref<engine::GameObject>> pooledObjects;
    // The entries, from the settings asset.
    std::vector<ObjectPoolItem> itemsToPool;
    // The settings asset; null when the content has none (then the pool stays empty).
    std::shared_ptr<PoolerScriptable> PoolSettings;

    // The active pool; null when there is none.
    inline static engine::Ref<ObjectPooler> Instance;

    // lifecycle
    void OnEnable() override;
    // Makes each entry's amountToPool copies, only while the game runs.
    void Start() override;
    void OnDestroy() override;

    // A free copy with this tag, activated (active = true) and stamped with a new generation;
    // the first growable entry of the tag makes one when none is free. With canBeActive an
    // active copy may be handed out again (the one shared touch counter). Nothing (and one
    // log line per unknown tag) when no copy is free and no entry may grow.
    PooledObject GetPooledObject(std::string_view tag, bool active = true, bool canBeActive = false);
    // Deactivates every active object that carries the tag, pooled or not.
    void HideObjects(std::string_view tag);
    // Destroys every copy at once and forgets them.
    void DestroyObjects();
    // (Re)reads the settings asset and the templates its entries name.
    void LoadSettings();

    // The pool tag of entry i: its template's tag, or "" while it has no usable template.
    const std::string& EntryTag(size_t i) const;

private:
    struct Source {
        std::shared_ptr<engine::ObjectTemplate> objectTemplate;  // null: entry skipped
        std::string tag;
    };

    engine::GameObject* CreateCopy(size_t entry);
    engine::Transform* GroupFor(const std::string& poolName);
    void DropDestroyed();
    void ReportFailedRequest(std::string_view tag);

    std::vector<Source> sources_;  // one per entry of itemsToPool
    std::set<std::string, std::less<>> reportedTags_;
    bool loaded_ = false;
};

}  // namespace game

REFLECT(game::ObjectPooler, rootPoolName)
