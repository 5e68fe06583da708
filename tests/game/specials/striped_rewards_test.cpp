#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "game/core/level_manager.h"
#include "game/playfield/camera_2d_follow.h"
#include "game/specials/flower_fly.h"
#include "game/specials/striped.h"
#include "game/specials/touch_counter.h"
#include "tests/game/specials/specials_scene.h"

// The striped items the level controller makes: the one a long chain leaves where the finger
// was, and those of the end of a won level, where each move left sends a flower that turns an
// item striped and then every striped item goes off in turn.
namespace {

using game::GameState;
using game::LevelManager;

class StripedRewardsTest : public specials_test::SpecialsScene {
protected:
    void SetUp() override {
        SpecialsScene::SetUp();
        content_.Write("templates/Flower.json",
                       R"({"name": "Flower", "tag": "flower", "components": [{"type": "FlowerFly"}]})");
        content_.Write("templates/Striped.json", R"({"name": "Striped", "tag": "striped", "layer": "Item",
            "components": [{"type": "CircleCollider2D"}, {"type": "Item"},
                {"type": "IColorableComponent", "fields": {"RandomColorOnAwake": false}},
                {"type": "Striped"}, {"type": "IHighlightableComponent"}, {"type": "IDestroyableComponent"},
                {"type": "IPoolableComponent"}],
            "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer"}]}]})");
        content_.Write("Settings/PoolSettings.json", R"({"type": "PoolerScriptable", "fields": {"itemsToPool": [
            {"objectToPool": "templates/Striped", "poolName": "Items", "amountToPool": 6},
            {"objectToPool": "templates/Flower", "poolName": "Effects", "amountToPool": 6}]}})");
        engine::Resources::ClearCache();
    }

    // `count` items up a staircase across the middle of the view: no two share a row or a
    // column, so no striped item's line reaches another and each goes off by the bonus.
    void ItemsInView(int count) {
        const engine::Rect view =
            engine::FindObjectOfType<game::Camera2DFollow>()->VisibleRect();
        const float y = view.y + view.height * 0.5f - 2.0f;
        for (int i = 0; i < count; ++i) {
            const float step = 1.1f * static_cast<float>(i);
            FieldItem({view.x + 0.6f + step, y + step}, i % 3);
        }
        Step();
    }

    // Runs the end bonus of a level with `movesLeft`, noting the most striped items at once.
    size_t RunBonus(int movesLeft, const std::function<void()>& duringFlights = {}) {
        LevelManager& level = Controller();
        level.Limit = movesLeft;
        level.SetGameStatus(GameState::PreWinAnimations);
        size_t most = 0;
        for (int frame = 0; frame < 60 * 20 && level.gameStatus() != GameState::Win; ++frame) {
            Step();
            // The first flower leaves 4 s in.
            if (frame == 4 * 60 + 5 && duringFlights) duringFlights();
            most = std::max(most, engine::FindObjectsOfType<game::Striped>().size());
        }
        return most;
    }
};

TEST_F(StripedRewardsTest, AChainOfSixOrMoreLeavesTheFingersItemStripedInTheCountersDirection) {
    struct Case {
        int length;
        int counterType;  // what the touch counter showed at the release
        bool striped;
    };
    const Case cases[] = {{5, 0, false}, {6, 1, true}, {8, 0, true}, {9, 2, true}, {12, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        StartLevel();
        std::vector<engine::Ref<game::IDestroyableComponent>> chain;
        game::IColorableComponent* last = nullptr;
        for (int i = 0; i < c.length; ++i) {
            last = FieldItem({-6.0f + static_cast<float>(i), 2.0f}, 2);
            last->gameObject()->AddComponent<game::IHighlightableComponent>();
            chain.emplace_back(last->destroyable());
        }
        const engine::Vector2 finger = At(*last);
        Step();
        LevelManager& level = Controller();
        level.lastDraggedItem = last;
        game::TouchCounter::type = c.counterType;
        level.ReleaseChain(chain);
        Run(1.0f);

        const std::vector<game::Striped*> striped = engine::FindObjectsOfType<game::Striped>();
        ASSERT_EQ(striped.size(), c.striped ? 1u : 0u);
        for (const auto& item : chain) EXPECT_FALSE(item->gameObject()->activeSelf()) << "the chain left the field";
        if (!c.striped) continue;
        EXPECT_EQ(striped[0]->itemType, c.counterType);
        EXPECT_EQ(At(*striped[0]), finger);
        EXPECT_EQ(striped[0]->GetComponent<game::IColorableComponent>()->color, 2) << "in the chain's colour";
        EXPECT_EQ(LevelManager::Score, c.length * c.length * 10) << "the item turned striped still counts";
    }
}

// A long chain that ends on a striped item: that item goes off with the chain, and the new
// stripe is left where the last plain item of the chain was.
TEST_F(StripedRewardsTest, AStripedItemEndingALongChainGoesOffAndTheRewardGoesToTheLastPlainItem) {
    StartLevel();
    std::vector<engine::Ref<game::IDestroyableComponent>> chain;
    engine::Vector2 lastPlain;
    // A column, so the row of the striped item at its top reaches no other chain item.
    for (int i = 0; i < 5; ++i) {
        game::IColorableComponent* item = FieldItem({0.0f, -3.0f + static_cast<float>(i)}, 2);
        item->gameObject()->AddComponent<game::IHighlightableComponent>();
        chain.emplace_back(item->destroyable());
        lastPlain = At(*item);
    }
    game::IColorableComponent* top = FieldItem({0.0f, 2.0f}, 2);
    top->gameObject()->AddComponent<game::IHighlightableComponent>();
    game::PooledObject striped = top->GetComponent<game::Item>()->ChangeType(game::kStripedTag, 0);
    ASSERT_TRUE(striped);
    chain.emplace_back(striped->GetComponent<game::IDestroyableComponent>());
    Step();
    LevelManager& level = Controller();
    level.lastDraggedItem = striped->GetComponent<game::IColorableComponent>();
    game::TouchCounter::type = 1;
    level.ReleaseChain(chain);
    Run(1.0f);

    EXPECT_EQ(level.counters.striped, 1) << "the striped item at the chain's end went off";
    const std::vector<game::Striped*> left = engine::FindObjectsOfType<game::Striped>();
    ASSERT_EQ(left.size(), 1u) << "the reward";
    EXPECT_EQ(At(*left[0]), lastPlain);
    EXPECT_EQ(left[0]->itemType, 1);
}

TEST_F(StripedRewardsTest, EachMoveLeftUpToFiveTurnsAnItemStripedAndEveryStripedItemGoesOff) {
    struct Case {
        int movesLeft;
        size_t striped;
    };
    const Case cases[] = {{0, 0}, {2, 2}, {5, 5}, {7, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.movesLeft);
        StartLevel();
        ItemsInView(6);
        LevelManager::Score = 0;
        EXPECT_EQ(RunBonus(c.movesLeft), c.striped);
        EXPECT_EQ(Controller().gameStatus(), GameState::Win);
        EXPECT_EQ(Controller().Limit, 0);
        EXPECT_TRUE(engine::FindObjectsOfType<game::Striped>().empty()) << "each went off";
        EXPECT_EQ(LevelManager::Score, 10 * static_cast<int>(c.striped)) << "each adds its score";
    }
}

// A flower whose item is gone before it arrives still ends its part of the bonus.
TEST_F(StripedRewardsTest, TheBonusEndsInAWinWhenAFlowersItemLeavesTheFieldBeforeItArrives) {
    StartLevel();
    ItemsInView(6);
    const size_t most = RunBonus(2, [] {
        for (game::FlowerFly* flower : engine::FindObjectsOfType<game::FlowerFly>())
            if (flower->targetTransform) flower->targetTransform->gameObject()->SetActive(false);
    });
    EXPECT_EQ(Controller().gameStatus(), GameState::Win);
    EXPECT_EQ(most, 1u) << "only the second flower found its item";
}

// Without flowers in the pool the bonus skips them and still wins.
TEST_F(StripedRewardsTest, TheBonusEndsInAWinWhenThePoolHasNoFlower) {
    content_.Write("Settings/PoolSettings.json", R"({"type": "PoolerScriptable", "fields": {"itemsToPool": [
        {"objectToPool": "templates/Striped", "poolName": "Items", "amountToPool": 6}]}})");
    engine::Resources::ClearCache();
    StartLevel();
    ItemsInView(6);
    EXPECT_EQ(RunBonus(3), 0u);
    EXPECT_EQ(Controller().gameStatus(), GameState::Win);
}

}  // namespace
