#pragma once
#include <string>
#include <vector>

#include "engine/serial/reflect.h"

namespace game {

// One pool entry: which template to copy, how many copies to make up front, whether to make
// more on demand, and which grouping object holds them. The entry's pool tag is the tag of
// the template's root object.
struct ObjectPoolItem {
    std::string objectToPool;  // template resource path, "templates/Item"
    // Grouping object for the copies, found by name among active objects or made under the
    // pool; empty puts the copies directly under the pool's own object.
    std::string poolName;
    int amountToPool = 0;
    bool shouldExpand = true;
    bool inEditor = true;  // for editor tooling only; the run-time pool ignores it
};

// The pool settings asset ("Settings/PoolSettings"): the entries, in the order requests
// search them.
struct PoolerScriptable {
    static constexpr const char* kResourcePath = "Settings/PoolSettings";

    std::vector<ObjectPoolItem> itemsToPool;
};

}  // namespace game

REFLECT(game::ObjectPoolItem, objectToPool, poolName, amountToPool, shouldExpand, inEditor)
REFLECT(game::PoolerScriptable, itemsToPool)
