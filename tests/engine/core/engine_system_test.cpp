#include <gtest/gtest.h>

#include "engine/core/engine_system.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

// Counts resets and how many objects were still in the world when it was told.
class ResetWatcher : public EngineSystem {
public:
    void OnReset() override {
        ++resets;
        objectsAtReset = static_cast<int>(Runtime::Get().objects().size());
    }
    int resets = 0;
    int objectsAtReset = -1;
};

TEST(EngineSystem, SystemsAreToldAfterTheWorldWasCleared) {
    ResetWatcher watcher;
    Runtime::Get().Reset();
    Runtime::Get().AddSystem(&watcher);
    GameObject::Create("A");
    GameObject::Create("B");
    Runtime::Get().Reset();
    Runtime::Get().RemoveSystem(&watcher);
    EXPECT_EQ(watcher.resets, 1);
    EXPECT_EQ(watcher.objectsAtReset, 0);
}

}  // namespace
