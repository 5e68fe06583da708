#include "game/bot/bot_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/bot/bot_policy.h"
#include "game/items/i_healthable_component.h"
#include "game/playfield/camera_2d_follow.h"
#include "game/selection/touch_blocker.h"
#include "game/specials/diamond.h"
#include "game/specials/gift_box.h"
#include "game/specials/multicolor.h"
#include "game/specials/spiral_bomb.h"
#include "game/specials/striped.h"
#include "tests/game/selection/selection_fixture.h"

namespace {

using Names = std::vector<std::string>;

// The selection's fixture with what the bot looks through: a camera follower on the main
// camera, whose view (x -4.5..4.5, y -8..8) shows items from y -5 up to y 4.5.
class BotPlayerTest : public selection_test::SelectionTest {
protected:
    void SetUp() override {
        SelectionTest::SetUp();
        follow_ = camera_->gameObject()->AddComponent<game::Camera2DFollow>();
        follow_->cam = camera_;
    }

    // Items of `color` in a row from `from`, one unit apart along `step`.
    Names Row(const std::string& prefix, engine::Vector2 from, engine::Vector2 step, int count, int color) {
        Names names;
        for (int i = 0; i < count; ++i) {
            const std::string name = prefix + std::to_string(i);
            MakeItem(name, from + step * static_cast<float>(i), color);
            names.push_back(name);
        }
        return names;
    }
    // A free diamond at `at`, resting, with the goal line a few units below it.
    void MakeDiamond(engine::Vector2 at, float lineY) {
        engine::GameObject* diamond = engine::GameObject::Create("Diamond");
        diamond->transform()->SetPosition(at);
        diamond->AddComponent<engine::CircleCollider2D>()->radius = 0.5f;
        diamond->AddComponent<game::Diamond>();
        engine::GameObject* line = engine::GameObject::Create("GoalLine");
        line->SetTag(game::Diamond::kGoalLineTag);
        line->transform()->SetPosition(engine::Vector2{at.x, lineY});
        auto* box = line->AddComponent<engine::BoxCollider2D>();
        box->size = {3.0f, 0.3f};
        box->SetIsTrigger(true);
    }
    // A gift box at `at` that takes `health` hits, as the level places them: an obstacle
    // without a colour on the gift box layer.
    game::GiftBox* MakeGiftBox(engine::Vector2 at, int health) {
        engine::GameObject* box = engine::GameObject::Create("GiftBox");
        box->SetActive(false);
        box->SetLayer(game::GameLayers::kGiftBox);
        box->transform()->SetPosition(at);
        box->AddComponent<engine::BoxCollider2D>()->size = {0.95f, 0.95f};
        box->AddComponent<game::IHighlightableComponent>()->selectable = false;
        box->AddComponent<game::IDestroyableComponent>();
        box->AddComponent<game::IHealthableComponent>()->health = health;
        auto* gift = box->AddComponent<game::GiftBox>();
        box->SetActive(true);
        return gift;
    }

    // A spiral bomb at `at`, as the level places them: an obstacle without a colour.
    void MakeBomb(engine::Vector2 at) {
        engine::GameObject* bomb = engine::GameObject::Create("Bomb");
        bomb->SetActive(false);
        bomb->SetLayer(game::GameLayers::kItem);
        bomb->transform()->SetPosition(at);
        bomb->AddComponent<engine::CircleCollider2D>()->radius = kItemRadius;
        bomb->AddComponent<game::IHighlightableComponent>()->selectable = false;
        bomb->AddComponent<game::IDestroyableComponent>();
        bomb->AddComponent<game::SpiralBomb>();
        bomb->SetActive(true);
    }
    // A striped item of `color` at `at` whose arrows show direction `code`.
    void MakeStriped(const std::string& name, engine::Vector2 at, int color, int code) {
        auto* striped = MakeItem(name, at, color)->gameObject()->AddComponent<game::Striped>();
        striped->itemType = code;
    }
    // A multicolour item at `at`.
    void MakeMulticolor(const std::string& name, engine::Vector2 at) {
        MakeItem(name, at, game::kNoColor)->gameObject()->AddComponent<game::Multicolor>();
    }
    // Items stacked one unit apart down from `top`, alternating two colours so that none
    // chains with the next.
    void Column(const std::string& prefix, engine::Vector2 top, int count) {
        for (int i = 0; i < count; ++i)
            MakeItem(prefix + std::to_string(i), top - engine::Vector2{0.0f, static_cast<float>(i)}, 2 + i % 2);
    }
    // Plays until the first drag counts and gives the chain released.
    Names FirstGreedyChain() {
        game::BotPlayer bot(game::BotPolicy::Greedy, 1);
        engine::InputSystem::AddSource(&bot);
        const bool played = PlayUntil(bot, 1);
        engine::InputSystem::RemoveSource(&bot);
        if (!played) ADD_FAILURE() << "no chain was played";
        return Released();
    }

    // Frames until the bot has had `chains` drags counted, at most `limit`; whether it did.
    bool PlayUntil(const game::BotPlayer& bot, int chains, int limit = 600) {
        for (int frame = 0; frame < limit && bot.chainsPlayed() < chains; ++frame) Step();
        return bot.chainsPlayed() >= chains;
    }
    // The chain the level controller is resolving, by item name, in drag order.
    Names Released() const {
        Names names;
        for (const auto& entry : level_->destroyAnyway) names.push_back(entry ? entry->gameObject()->name() : "-");
        return names;
    }
    // Polls the bot as the input system would at the start of the next frame, then runs it.
    std::vector<engine::PlatformEvent> PollAndStep(game::BotPlayer& bot) {
        std::vector<engine::PlatformEvent> events;
        bot.Poll(engine::Time::state().unscaledTime, events);
        Step();
        return events;
    }

    game::Camera2DFollow* follow_ = nullptr;
};

TEST(BotPolicyName, ReadsAndWritesTheTwoPolicies) {
    for (game::BotPolicy policy : {game::BotPolicy::Greedy, game::BotPolicy::Random}) {
        SCOPED_TRACE(std::string(game::BotPolicyName(policy)));
        EXPECT_EQ(game::ParseBotPolicy(game::BotPolicyName(policy)), policy);
    }
    EXPECT_EQ(game::BotPolicyName(game::BotPolicy::Greedy), "greedy");
    EXPECT_EQ(game::BotPolicyName(game::BotPolicy::Random), "random");
    for (const char* unknown : {"", "Greedy", "best", "random "}) EXPECT_FALSE(game::ParseBotPolicy(unknown)) << unknown;
}

TEST_F(BotPlayerTest, GreedyTakesTheShortChainUnderTheDiamondOverALongerOneBesideIt) {
    MakeDiamond({-2.0f, 0.0f}, -4.0f);
    Row("Under", {-2.0f, -1.0f}, {0.0f, -1.0f}, 3, 1);
    Row("Aside", {0.5f, -1.0f}, {1.0f, 0.0f}, 4, 2);
    Row("Low", {0.5f, -2.0f}, {1.0f, 0.0f}, 3, 3);
    game::BotPlayer bot(game::BotPolicy::Greedy, 1);
    engine::InputSystem::AddSource(&bot);
    ASSERT_TRUE(PlayUntil(bot, 1));
    EXPECT_EQ(Released(), (Names{"Under0", "Under1", "Under2"}));
}

TEST_F(BotPlayerTest, GreedyTakesTheChainBesideAGiftBoxOverALongerOneElsewhere) {
    MakeGiftBox({-2.0f, -2.0f}, 3);
    Row("Beside", {-3.0f, -1.0f}, {0.0f, -1.0f}, 3, 1);
    Row("Far", {1.0f, -3.0f}, {1.0f, 0.0f}, 4, 2);
    game::BotPlayer bot(game::BotPolicy::Greedy, 1);
    engine::InputSystem::AddSource(&bot);
    ASSERT_TRUE(PlayUntil(bot, 1));
    EXPECT_EQ(Released(), (Names{"Beside0", "Beside1", "Beside2"}));
}

TEST_F(BotPlayerTest, WithoutADiamondOrABoxInViewGreedyTakesTheHighestScore) {
    Row("Short", {-3.0f, -3.0f}, {1.0f, 0.0f}, 3, 1);
    Row("Long", {-3.0f, 0.0f}, {1.0f, 0.0f}, 5, 2);
    // A diamond above the view does not count.
    MakeDiamond({-3.0f, 6.0f}, -4.0f);
    game::BotPlayer bot(game::BotPolicy::Greedy, 1);
    engine::InputSystem::AddSource(&bot);
    ASSERT_TRUE(PlayUntil(bot, 1));
    EXPECT_EQ(Released(), (Names{"Long0", "Long1", "Long2", "Long3", "Long4"}));
}

TEST_F(BotPlayerTest, GreedyTakesAShortChainBesideABombThatOpensTheBoxOverALongerPlainChain) {
    // The chain is too far from the box to hit it; the bomb beside the chain reaches it.
    MakeGiftBox({2.0f, -2.0f}, 1);
    MakeBomb({2.0f, -3.3f});
    Row("Bomb", {1.0f, -4.3f}, {1.0f, 0.0f}, 3, 1);
    Row("Plain", {-4.0f, 0.0f}, {1.0f, 0.0f}, 5, 2);
    EXPECT_EQ(FirstGreedyChain(), (Names{"Bomb0", "Bomb1", "Bomb2"}));
}

TEST_F(BotPlayerTest, GreedyTakesAMulticolourItemIntoTheColourWithMostItemsInView) {
    // Two chains of three end on the multicolour item; the one found first has the colour
    // with fewer items in view.
    MakeItem("Few0", {-2.0f, 0.0f}, 2);
    MakeItem("Few1", {-1.0f, 0.0f}, 2);
    MakeMulticolor("Any", {0.0f, 0.0f});
    MakeItem("Many1", {1.0f, 0.0f}, 1);
    MakeItem("Many0", {2.0f, 0.0f}, 1);
    for (int i = 0; i < 4; ++i) MakeItem("Loose" + std::to_string(i), {-4.0f + 2.0f * static_cast<float>(i), -3.0f}, 1);
    MakeItem("Lone", {-3.0f, 3.0f}, 2);
    EXPECT_EQ(FirstGreedyChain(), (Names{"Many0", "Many1", "Any"}));
}

TEST_F(BotPlayerTest, GreedyMakesASixChainWhoseStripeReachesUnderTheDiamondOverAFiveChainThatNudgesABox) {
    // The six lie below the goal line and bring the diamond on by nothing themselves; the
    // striped item they leave where the last of them was has the column under the diamond on
    // its line. The five hit a box that needs forty hits.
    MakeDiamond({-1.0f, 2.0f}, -2.5f);
    Column("Under", {-1.0f, 1.0f}, 4);
    Row("Six", {4.0f, -4.0f}, {-1.0f, 0.0f}, 6, 1);
    MakeGiftBox({4.0f, 2.3f}, 40);
    Row("Five", {0.0f, 3.5f}, {1.0f, 0.0f}, 5, 4);
    EXPECT_EQ(FirstGreedyChain(), (Names{"Six0", "Six1", "Six2", "Six3", "Six4", "Six5"}));
}

TEST_F(BotPlayerTest, GreedyEndsAChainWithAStripedItemWhereItsLineClearsUnderTheDiamond) {
    // The column stripe sweeps through the last item dragged: ended at the right, it clears
    // the column under the diamond; ended at the left, nothing.
    MakeDiamond({2.0f, 2.0f}, -2.5f);
    Column("Under", {2.0f, 1.0f}, 4);
    MakeItem("S0", {2.0f, -4.0f}, 1);
    MakeStriped("S1", {1.0f, -4.0f}, 1, 1);
    MakeItem("S2", {0.0f, -4.0f}, 1);
    EXPECT_EQ(FirstGreedyChain(), (Names{"S2", "S1", "S0"}));
}

TEST_F(BotPlayerTest, TheRandomPolicyPlaysAChainWithoutDrawingFromTheGamesGenerator) {
    Row("A", {-3.0f, -3.0f}, {1.0f, 0.0f}, 4, 1);
    Row("B", {-3.0f, 0.0f}, {1.0f, 0.0f}, 3, 2);
    engine::Random::InitState(11);
    game::BotPlayer bot(game::BotPolicy::Random, 5);
    for (int frame = 0; frame < 60 && bot.chainsPlayed() == 0; ++frame) {
        const engine::RandomState before = engine::Random::state();
        std::vector<engine::PlatformEvent> events;
        bot.Poll(engine::Time::state().unscaledTime, events);
        EXPECT_TRUE(engine::Random::state() == before) << "the bot drew from the game's generator in frame " << frame;
        engine::InputSystem::Push(events);
        Step();
    }
    EXPECT_EQ(bot.chainsPlayed(), 1);
    EXPECT_GE(Released().size(), 3u);
}

TEST_F(BotPlayerTest, SendsNothingUntilTheLevelIsPlayedInputIsFreeAndTheChainHasStopped) {
    const Names row = Row("A", {-1.0f, -2.0f}, {1.0f, 0.0f}, 3, 1);
    // The chain drifts sideways together, faster than a drag can follow.
    std::vector<engine::Rigidbody2D*> bodies;
    for (const std::string& name : row) {
        auto* body = Item(name)->gameObject()->AddComponent<engine::Rigidbody2D>();
        body->SetBodyType(engine::RigidbodyType2D::Kinematic);
        body->SetVelocity({game::BotPlayer::kDragSpeed * 3.0f, 0.0f});
        bodies.push_back(body);
    }
    game::BotPlayer bot(game::BotPolicy::Greedy, 1);
    const auto sendsWithin = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame)
            if (!PollAndStep(bot).empty()) return true;
        return false;
    };
    EXPECT_FALSE(sendsWithin(30)) << "the chain is moving";
    for (engine::Rigidbody2D* body : bodies) body->SetVelocity({});

    level_->SetGameStatus(game::GameState::Pause);
    EXPECT_FALSE(sendsWithin(30)) << "the level is paused";
    level_->SetGameStatus(game::GameState::Playing);
    selection_->touchBlocker->SetBlocked(true);
    EXPECT_FALSE(sendsWithin(30)) << "the selection's input is locked";
    selection_->touchBlocker->SetBlocked(false);
    level_->chainInputBlocked = true;
    EXPECT_FALSE(sendsWithin(30)) << "a released chain is being resolved";
    level_->chainInputBlocked = false;
    EXPECT_TRUE(sendsWithin(game::BotPlayer::kNoChainRetryFrames + 1)) << "the chain has stopped and input is free";
}

// A cover on the gift box layer that a press finds before the item under it (created
// first), and that cannot be selected: a chain begun there is refused.
engine::GameObject* Cover(engine::Vector2 at) {
    engine::GameObject* cover = engine::GameObject::Create("Cover");
    cover->SetLayer(game::GameLayers::kGiftBox);
    cover->transform()->SetPosition(at);
    cover->AddComponent<engine::BoxCollider2D>()->size = {0.4f, 0.4f};
    return cover;
}

TEST_F(BotPlayerTest, ADragTheGameRefusedIsNotTriedAgainAtOnceButTheOtherWayRoundIs) {
    // Begun at the other end, the probe (which sees items only) takes the covered item like
    // any other.
    Cover({-1.0f, -2.0f});
    Row("A", {-1.0f, -2.0f}, {1.0f, 0.0f}, 3, 1);
    game::BotPlayer bot(game::BotPolicy::Greedy, 1);
    engine::InputSystem::AddSource(&bot);
    ASSERT_TRUE(PlayUntil(bot, 1));
    EXPECT_EQ(bot.chainsRefused(), 1) << "A0, A1, A2 first, as found first";
    EXPECT_EQ(Released(), (Names{"A2", "A1", "A0"}));
}

TEST_F(BotPlayerTest, ARefusedDragIsLeftAloneForAWhileThenTriedAgainAndTakenOnceTheGameAcceptsIt) {
    engine::GameObject* const covers[] = {Cover({-1.0f, -2.0f}), Cover({1.0f, -2.0f})};
    Row("A", {-1.0f, -2.0f}, {1.0f, 0.0f}, 3, 1);
    game::BotPlayer bot(game::BotPolicy::Greedy, 1);
    engine::InputSystem::AddSource(&bot);
    Run(1.0f);
    EXPECT_EQ(bot.chainsPlayed(), 0);
    EXPECT_EQ(bot.chainsRefused(), 2) << "each way round once, and not again at once";
    // The field changes with no move counted: the covers go.
    for (engine::GameObject* cover : covers) cover->SetActive(false);
    ASSERT_TRUE(PlayUntil(bot, 1, static_cast<int>(game::BotPlayer::kRefusedRetrySeconds * 60.0) + 60))
        << "the refused chain is tried again";
    EXPECT_EQ(bot.chainsRefused(), 2);
    EXPECT_EQ(Released(), (Names{"A0", "A1", "A2"}));
}

}  // namespace
