/*
 * Checks which items keep a wait for falling pieces going and when that wait ends. A wait captures
 * the falling items when it is constructed, and later calls to keepWaiting judge only those. The
 * tests therefore let items gather speed first, then create the wait, then change the items or let
 * them land. One test drives the wait through a coroutine, while the others call keepWaiting
 * directly.
 */
#include "game/items/wait_while_fall.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/serial/object_template.h"
#include "engine/serial/resources.h"
#include "game/items/i_highlightable_component.h"
#include "game/items/object_pooler.h"
#include "game/items/register_item_types.h"
#include "tests/game/core/temp_content.h"
#include "tests/support/engine_fixture.h"

namespace wait_while_fall_test {

// Stands in for the chain resolution: waits until nothing falls, then calls the move over.
class Resolution : public engine::Behaviour {
public:
    bool nextMove = false;
    // Suspends at the wait and sets the flag only after it has finished, so nextMove shows from
    // outside whether the coroutine has got past it.
    engine::Routine Resolve() {
        co_await game::WaitWhileFall();
        nextMove = true;
    }
};

}  // namespace wait_while_fall_test

namespace {

using engine::GameObject;
using game::WaitWhileFall;

// Builds an item with the body, collider and highlight component that the wait looks at. It has no
// support of its own, so it falls until a test gives it a floor.
GameObject* FallingItem(engine::Vector3 at, bool selectable = true) {
    GameObject* item = GameObject::Create("Item");
    item->transform()->SetPosition(at);
    item->AddComponent<engine::Rigidbody2D>();
    item->AddComponent<engine::CircleCollider2D>();
    item->AddComponent<game::IHighlightableComponent>()->selectable = selectable;
    return item;
}

class WaitWhileFallTest : public testing_support::EngineTestWith<engine::PhysicsWorld> {
protected:
    void SetUp() override {
        EngineTestWith::SetUp();
        engine::Physics2D::SetAutoSimulation(true);
    }
    // Long enough for a free fall to pass the falling speed.
    void Fall() { Step(30); }
};

TEST_F(WaitWhileFallTest, TheMoveIsOverOnceTheFallingItemsComeToRest) {
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition({0, -1, 0});
    // Centred at y = -1 and 1 high, the floor has its top at -0.5, well below the item's start at
    // y = 3.
    floor->AddComponent<engine::BoxCollider2D>()->size = {10, 1};
    FallingItem({0, 3, 0});
    auto* resolution = GameObject::Create("LevelManager")->AddComponent<wait_while_fall_test::Resolution>();
    // The item has to be moving before the coroutine starts, or the wait would have nothing to
    // capture and end at once.
    Step(20);

    resolution->StartCoroutine(resolution->Resolve());
    Step(1);
    EXPECT_FALSE(resolution->nextMove) << "the item is still falling";
    // The limit of 600 frames turns a wait that never ends into a failed expectation instead of a
    // hang.
    for (int frame = 0; frame < 600 && !resolution->nextMove; ++frame) Step(1);
    EXPECT_TRUE(resolution->nextMove);
}

TEST_F(WaitWhileFallTest, OnlyCapturedSelectableItemsStillInTheWorldHoldTheMoveUp) {
    struct Case {
        // Every case starts with the same captured, falling item, and only the change made
        // afterwards differs. Clearing selectable at that point does not release the item, because
        // that flag counts when the wait begins.
        const char* name;
        std::function<void(GameObject*)> change;  // applied to a free-falling item after capture
        bool holds;
    };
    const Case cases[] = {
        {"a free-falling item", [](GameObject*) {}, true},
        {"back in the pool (inactive)", [](GameObject* o) { o->SetActive(false); }, false},
        {"destroyed", [](GameObject* o) { engine::Destroy(o); }, false},
        {"taken out of the simulation",
         [](GameObject* o) { o->GetComponent<engine::Rigidbody2D>()->SetSimulated(false); }, false},
        {"not selectable", [](GameObject* o) { o->GetComponent<game::IHighlightableComponent>()->selectable = false; },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime::Get().Reset();
        GameObject* item = FallingItem({0, 0, 0});
        Fall();
        // Must come after the first Fall and before the change, since construction is the moment
        // of capture.
        const WaitWhileFall wait;
        c.change(item);
        // Falling on after the change keeps a still active item fast, so a false answer comes from
        // the change and not from lost speed.
        Fall();
        EXPECT_EQ(wait.keepWaiting(), c.holds);
    }
    // An item that was not selectable when the wait began is not waited for.
    engine::Runtime::Get().Reset();
    FallingItem({0, 0, 0}, false);
    Fall();
    EXPECT_FALSE(WaitWhileFall().keepWaiting());
}

TEST_F(WaitWhileFallTest, AnItemHandedOutAgainByThePoolIsNotTheOneThatWasFalling) {
    engine::Application::state().playing = true;
    // The template below names its components by type, so the types are registered before the pool
    // loads it.
    game::RegisterItemTypes();
    game_test::TempContent content;
    content.Write("templates/Item.json", R"({"name": "Item", "tag": "Item", "components": [
        {"type": "Rigidbody2D"}, {"type": "CircleCollider2D"}, {"type": "IHighlightableComponent"},
        {"type": "IPoolableComponent"}]})");
    // One copy and no expansion force the pool to hand out the same object twice, which the test
    // depends on.
    content.Write("Settings/PoolSettings.json", R"({"type": "PoolerScriptable", "fields": {"itemsToPool": [
        {"objectToPool": "templates/Item", "poolName": "Items", "amountToPool": 1, "shouldExpand": false}]}})");
    engine::Resources::SetRoots({content.root()});
    engine::InstallContentLoaders();
    auto* pool = GameObject::Create("Pool")->AddComponent<game::ObjectPooler>();
    Step(1);

    game::PooledObject first = pool->GetPooledObject("Item");
    ASSERT_TRUE(first);
    Fall();
    const WaitWhileFall wait;
    ASSERT_TRUE(wait.keepWaiting());
    first->SetActive(false);
    game::PooledObject second = pool->GetPooledObject("Item");
    // The pointer is the same for both lives, so comparing pointers could not tell the new item
    // from the captured one.
    ASSERT_EQ(second.get(), first.get()) << "the one copy comes out again";
    Fall();
    // Shows that the item really is falling again, so the false below cannot be put down to an
    // item at rest.
    ASSERT_GT(second->GetComponent<engine::Rigidbody2D>()->velocity().magnitude(), 1.0f);
    EXPECT_FALSE(wait.keepWaiting()) << "its new life was not captured";

    // Puts back the runtime, content roots and playing flag, which are shared with the tests that
    // run afterwards.
    engine::Runtime::Get().Reset();
    engine::Resources::SetRoots({});
    engine::Application::state().playing = false;
}

}  // namespace
