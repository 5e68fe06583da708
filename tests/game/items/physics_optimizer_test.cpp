/*
 * Checks how a batch of sleeping items is switched back to moving bodies over time. The fixture
 * turns automatic simulation off and builds items that are put to sleep at once. Each test then
 * hands items to an optimizer or adds a second one, steps frames of a fixed length, and looks at
 * body types, the shared count of active bodies and the live instance. That count is static, so
 * setup and teardown both zero it.
 */
#include "game/items/physics_optimizer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/items/item_physics_manger.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::GameObject;
using game::ItemPhysicsManger;
using game::PhysicsOptimizer;

class PhysicsOptimizerTest : public testing_support::EngineTestWith<engine::PhysicsWorld> {
protected:
    static constexpr float kTick = 0.125f;  // four frames to the half second

    void SetUp() override {
        // The base setup comes first, before the physics switch and the static count are given the
        // values these tests rely on.
        EngineTestWith::SetUp();
        engine::Physics2D::SetAutoSimulation(false);  // the items stay where they are
        ItemPhysicsManger::activeBodies = 0;
    }
    void TearDown() override {
        engine::Physics2D::SetAutoSimulation(true);
        ItemPhysicsManger::activeBodies = 0;
        EngineTestWith::TearDown();
    }
    // Asleep items in a row.
    std::vector<ItemPhysicsManger*> AsleepItems(int n) {
        std::vector<ItemPhysicsManger*> items;
        for (int i = 0; i < n; ++i) {
            GameObject* o = GameObject::Create("Item");
            o->transform()->SetPosition({static_cast<float>(2 * i), 0, 0});
            o->AddComponent<engine::Rigidbody2D>();
            o->AddComponent<engine::CircleCollider2D>();
            auto* physics = o->AddComponent<ItemPhysicsManger>();
            physics->SetSleep(true);
            items.push_back(physics);
        }
        return items;
    }
    // Counts the Dynamic bodies by adding each comparison as 0 or 1. It reads every item's body,
    // so no item in the list may have been destroyed.
    static int Awake(const std::vector<ItemPhysicsManger*>& items) {
        int n = 0;
        for (const ItemPhysicsManger* item : items) n += item->body->bodyType == engine::RigidbodyType2D::Dynamic;
        return n;
    }
};

TEST_F(PhysicsOptimizerTest, WakesTheFirstItemAtOnceAndThenTenEveryHalfSecond) {
    auto* optimizer = GameObject::Create("Optimizer")->AddComponent<PhysicsOptimizer>();
    const auto items = AsleepItems(25);
    optimizer->WakeItems(items);

    // The first sample is taken before any frame has run, so its 1 can only come from the
    // WakeItems call itself.
    std::vector<int> awakeEachHalfSecond{Awake(items)};
    for (int i = 0; i < 4; ++i) {
        Step(4, kTick);
        awakeEachHalfSecond.push_back(Awake(items));
    }
    // Each round steps 4 x 0.125 = 0.5 seconds and wakes up to ten more: 1, 11, 21, then only the
    // 4 left make 25. The last round shows that the count stays there once all are awake.
    EXPECT_EQ(awakeEachHalfSecond, (std::vector<int>{1, 11, 21, 25, 25}));
    // In order: the first batch is item 0, the next items 1 to 10.
    EXPECT_EQ(items[10]->body->bodyType, engine::RigidbodyType2D::Dynamic);
    EXPECT_EQ(ItemPhysicsManger::activeBodies, 25);
}

TEST_F(PhysicsOptimizerTest, ItemsBackInThePoolOrGoneArePassedOver) {
    auto* optimizer = GameObject::Create("Optimizer")->AddComponent<PhysicsOptimizer>();
    const auto items = AsleepItems(3);
    items[1]->gameObject()->SetActive(false);
    // Nothing may read items[2] after this, which is why the later calls and checks use only the
    // first two entries.
    engine::Destroy(items[2]->gameObject());
    Step(1, kTick);
    optimizer->WakeItems({items[0], items[1]});
    // Eight ticks make one second, enough for the batch after the first to come round, so the
    // inactive item has had its turn and was skipped.
    Step(8, kTick);
    EXPECT_EQ(items[0]->body->bodyType, engine::RigidbodyType2D::Dynamic);
    EXPECT_EQ(items[1]->body->bodyType, engine::RigidbodyType2D::Static);
    EXPECT_EQ(ItemPhysicsManger::activeBodies, 1) << "nothing is counted for the item off the field";
    // Both entries are still in the queue after their turns: waking or skipping an item does not
    // take it out.
    EXPECT_EQ(optimizer->itemsQueue.size(), 2u);
}

TEST_F(PhysicsOptimizerTest, ASecondOptimizerRemovesItselfAndTheFirstStaysTheLiveOne) {
    auto* first = GameObject::Create("Optimizer")->AddComponent<PhysicsOptimizer>();
    GameObject* secondObject = GameObject::Create("Optimizer (copy)");
    secondObject->AddComponent<PhysicsOptimizer>();
    Step(1, kTick);
    EXPECT_EQ(PhysicsOptimizer::THIS.get(), first);
    EXPECT_EQ(engine::Runtime::Get().Find("Optimizer (copy)"), nullptr);
}

}  // namespace
