// The hints on a shipped level: once the level is first played and after each move, the
// field is searched once it has settled; a field with no chain in view is regenerated, one
// with a chain has it pulsed, and a selection start calls the search off. Most cases clear
// the level's field and lay out a few items of their own, held still where they are put.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/core/level_manager.h"
#include "game/items/generator_items.h"
#include "game/items/i_colorable_component.h"
#include "game/items/i_highlightable_component.h"
#include "game/items/i_poolable_component.h"
#include "game/items/item.h"
#include "game/items/item_physics_manger.h"
#include "game/items/object_pooler.h"
#include "game/playfield/camera_2d_follow.h"
#include "game/selection/selection_manager.h"
#include "game/selection/tips_manager.h"
#include "game/specials/diamond.h"
#include "tests/support/level_player.h"
#include "tests/support/shipped_level_fixture.h"

namespace {

using game::GameState;
using game::LevelManager;

constexpr int Seconds(float seconds) { return static_cast<int>(seconds * 60.0f + 0.5f); }
// From the start of a search to its pulse: the first wait, a frame, the look, the wait.
constexpr float kToPulse = game::TipsManager::kFirstWaitSeconds + game::TipsManager::kCycleWaitSeconds +
                           game::TipsManager::kPulseWaitSeconds;
constexpr float kToSearch = game::TipsManager::kFirstWaitSeconds + game::TipsManager::kCycleWaitSeconds;
// Level 1 deals three colours.
constexpr int kLevelColours = 3;

class HintsTest : public testing_support::ShippedLevelTest {
protected:
    void SetUp() override {
        ShippedLevelTest::SetUp();
        engine::Random::InitState(11);
        ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("level1").ok());
    }

    // Steps the level on until it is in play and its first items have landed.
    void PlayTheOpening() {
        ASSERT_TRUE(StepUntil([] { return State() == GameState::Playing && !Level().chainInputBlocked; }, Seconds(15)));
        Step(Seconds(3));
    }

    testing_support::LevelPlayer player_{[this] { Step(); }};

    static LevelManager& Level() { return *LevelManager::THIS; }
    static GameState State() { return Level().gameStatus(); }
    static game::TipsManager& Tips() { return *Level().tipsManager; }

    bool StepUntil(const std::function<bool()>& done, int limit) {
        for (int frame = 0; frame < limit; ++frame) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    // Stops the generators and takes the diamond away, so that neither new items nor a won
    // level come between the field a test leaves and the hints.
    static void FreezeTheField() {
        for (game::GeneratorItems* generator : engine::FindObjectsOfType<game::GeneratorItems>())
            generator->gameObject()->SetActive(false);
        for (game::Diamond* diamond : engine::FindObjectsOfType<game::Diamond>())
            diamond->gameObject()->SetActive(false);
    }

    // Every item back in the pool.
    static void ClearTheField() {
        FreezeTheField();
        for (game::Item* item : engine::FindObjectsOfType<game::Item>()) item->gameObject()->SetActive(false);
    }

    // A point `offset` away from the middle of what the camera follower counts as in view.
    static engine::Vector2 InView(engine::Vector2 offset) {
        const engine::Rect view = engine::FindObjectOfType<game::Camera2DFollow>()->VisibleRect();
        return {view.x + view.width / 2 + offset.x, view.y + view.height / 2 + offset.y};
    }
    // A point `offset` away from the middle of the view's upper edge, outside it.
    static engine::Vector2 AboveTheView(engine::Vector2 offset) {
        const engine::Rect view = engine::FindObjectOfType<game::Camera2DFollow>()->VisibleRect();
        return {view.x + view.width / 2 + offset.x, view.yMax() + 1.5f + offset.y};
    }

    // An ordinary item from the pool, put at `at` in `colour` and held there: its physics
    // controller is told to keep it asleep (a static body), so neither gravity nor the
    // controller's own rule moves it.
    engine::GameObject* Place(const std::string& name, engine::Vector2 at, int colour) {
        game::PooledObject copy = game::ObjectPooler::Instance->GetPooledObject("Item");
        EXPECT_TRUE(copy) << "the pool hands out items";
        if (!copy) return nullptr;
        return Put(copy.get(), name, at, colour);
    }
    engine::GameObject* Put(engine::GameObject* item, const std::string& name, engine::Vector2 at, int colour) {
        item->SetName(name);
        item->GetComponent<game::IPoolableComponent>()->SetupFromPool(at);
        item->GetComponent<game::IColorableComponent>()->SetColor(colour);
        item->GetComponent<game::ItemPhysicsManger>()->SetSleepForced(true);
        placed_[name] = item;
        return item;
    }
    // Sets a placed item moving at `velocity`, held to it (a kinematic body the physics
    // controller leaves alone).
    static void Move(engine::GameObject* item, engine::Vector2 velocity) {
        item->GetComponent<game::ItemPhysicsManger>()->forced = true;
        auto* body = item->GetComponent<engine::Rigidbody2D>();
        body->SetBodyType(engine::RigidbodyType2D::Kinematic);
        body->SetVelocity(velocity);
    }
    // Lays out a row of touching items in view, one unit apart, one colour each.
    void PlaceRow(const std::vector<std::pair<std::string, int>>& items, engine::Vector2 start) {
        for (size_t i = 0; i < items.size(); ++i)
            Place(items[i].first, InView({start.x + static_cast<float>(i), start.y}), items[i].second);
    }

    // The placed items pulsing now.
    std::set<std::string> Pulsing() const {
        std::set<std::string> names;
        for (const auto& [name, item] : placed_)
            if (item->activeInHierarchy() && item->GetComponent<game::IHighlightableComponent>()->tip) names.insert(name);
        return names;
    }

    // What the following frames show: when the first pulse came and which items it lit, and
    // whether the field was regenerated.
    struct Watch {
        float firstPulse = -1.0f;  // seconds from the start of the watch; -1 for none
        std::set<std::string> pulsed;
        bool regenerated = false;
    };
    Watch WatchFor(float seconds, const std::function<void(float)>& atEachFrame = {}) {
        Watch watch;
        const float start = engine::Time::time();
        for (int frame = 0; frame < Seconds(seconds); ++frame) {
            Step();
            const float now = engine::Time::time() - start;
            if (atEachFrame) atEachFrame(now);
            watch.regenerated = watch.regenerated || State() == GameState::RegenLevel;
            const std::set<std::string> pulsing = Pulsing();
            if (!pulsing.empty() && watch.firstPulse < 0) watch.firstPulse = now;
            watch.pulsed.insert(pulsing.begin(), pulsing.end());
        }
        return watch;
    }

    // Steps `frames` frames; whether the state was `state` at any of them.
    bool SeenState(GameState state, int frames) {
        bool seen = false;
        for (int frame = 0; frame < frames; ++frame) {
            Step();
            seen = seen || State() == state;
        }
        return seen;
    }

    std::map<std::string, engine::GameObject*> placed_;
};

TEST_F(HintsTest, ThreeTouchingItemsInViewArePulsedNineSecondsAfterTheMoveAndAPairNever) {
    PlayTheOpening();
    struct Case {
        const char* field;
        std::vector<std::pair<std::string, int>> row;  // left to right, touching
        std::set<std::string> pulsed;
        bool regenerated;
    };
    const Case cases[] = {
        {"three of one colour", {{"A", 0}, {"B", 0}, {"C", 0}, {"Other", 1}}, {"A", "B", "C"}, false},
        {"a pair and two others", {{"A", 0}, {"B", 0}, {"Other", 1}, {"Last", 2}}, {}, true},
        // Recolouring could make no chain in view of nothing: play is not halted for it.
        {"nothing", {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        ASSERT_EQ(State(), GameState::Playing);
        ClearTheField();
        placed_.clear();
        PlaceRow(c.row, {-1.5f, 0.0f});
        const int hintsBefore = Level().counters.hints;
        Tips().CheckItems();
        const Watch watch = WatchFor(kToPulse + 1.0f);
        EXPECT_EQ(watch.pulsed, c.pulsed);
        EXPECT_EQ(watch.regenerated, c.regenerated);
        if (c.pulsed.empty()) {
            EXPECT_EQ(Level().counters.hints, hintsBefore);
        } else {
            EXPECT_NEAR(watch.firstPulse, kToPulse, 0.1f);
            EXPECT_EQ(Level().counters.hints, hintsBefore + 1) << "one pulse, counted once";
        }
    }
}

TEST_F(HintsTest, AFieldWhoseOnlyChainLiesOutOfViewIsRegeneratedWithOneColourFewerAndPlayedOnASecondLater) {
    PlayTheOpening();
    ClearTheField();
    const int top = kLevelColours - 1;
    for (int i = 0; i < 3; ++i) Place("Hidden" + std::to_string(i), AboveTheView({static_cast<float>(i) - 1.0f, 0.0f}), top);
    Place("Left", InView({-2.0f, 0.0f}), top);
    Place("Right", InView({2.0f, 0.0f}), 0);
    Tips().CheckItems();
    ASSERT_TRUE(StepUntil([] { return State() == GameState::RegenLevel; }, Seconds(kToSearch + 0.5f)))
        << "the chain above the view does not count";
    const float regenerated = engine::Time::time();
    for (const auto& [name, item] : placed_) {
        SCOPED_TRACE(name);
        const int colour = item->GetComponent<game::IColorableComponent>()->color;
        EXPECT_GE(colour, 0);
        EXPECT_LT(colour, top) << "redrawn from one colour fewer than the level deals";
    }
    ASSERT_TRUE(StepUntil([] { return State() == GameState::Playing; }, Seconds(1.5f)));
    EXPECT_NEAR(engine::Time::time() - regenerated, 1.0f, 0.05f);
}

TEST_F(HintsTest, AnItemMovingWhenTheFieldIsLookedAtHoldsTheHintBackACycle) {
    PlayTheOpening();
    struct Case {
        const char* mover;
        float placeAt;  // seconds after the move; < 0: no mover
        float stopAt;   // when it stops
        bool toPool;    // it stops by going back to the pool
        float pulseAt;
    };
    const float cycle = game::TipsManager::kCycleWaitSeconds;
    const Case cases[] = {
        {"none", -1.0f, 0.0f, false, kToPulse},
        // Comes in after the search began (a refill): still moving at the first look.
        {"a refill that comes in late", kToSearch - 1.5f, kToSearch + 1.0f, false, kToPulse + cycle},
        {"one moving from the start that goes back to the pool", 0.0f, kToSearch - 1.0f, true, kToPulse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mover);
        ASSERT_EQ(State(), GameState::Playing);
        ClearTheField();
        placed_.clear();
        PlaceRow({{"A", 1}, {"B", 1}, {"C", 1}}, {-1.0f, 0.0f});
        engine::GameObject* mover = nullptr;
        const auto script = [&](float now) {
            if (c.placeAt >= 0 && !mover && now >= c.placeAt) {
                // Far from the row and out of view, so only its speed matters.
                mover = Place("Mover", AboveTheView({0.0f, 3.0f}), 2);
                Move(mover, {0.0f, 0.5f});
            }
            if (mover && mover->activeSelf() && now >= c.stopAt) {
                if (c.toPool)
                    mover->SetActive(false);
                else
                    Move(mover, {0.0f, 0.0f});
            }
        };
        Tips().CheckItems();
        const Watch watch = WatchFor(kToPulse + cycle + 1.0f, script);
        EXPECT_EQ(watch.pulsed, (std::set<std::string>{"A", "B", "C"}));
        EXPECT_NEAR(watch.firstPulse, c.pulseAt, 0.1f);
        Tips().StopTips();
    }
}

TEST_F(HintsTest, APressOrTheEndOfPlayDuringTheWaitBeforeThePulseMeansNoPulse) {
    PlayTheOpening();
    struct Case {
        const char* during;
        std::function<void()> happen;
    };
    const Case cases[] = {
        {"a press", [] { game::SelectionManager::OnSelectionStarted.Invoke(); }},
        // A level won, lost or halted shows no hint over its ending.
        {"the level leaving play", [] { Level().SetGameStatus(GameState::BlockedGame); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.during);
        Level().SetGameStatus(GameState::Playing);
        ClearTheField();
        placed_.clear();
        PlaceRow({{"A", 1}, {"B", 1}, {"C", 1}}, {-1.0f, 0.0f});
        Tips().CheckItems();
        Step(Seconds(kToSearch + 1.0f));
        c.happen();
        const Watch watch = WatchFor(kToPulse);
        EXPECT_TRUE(watch.pulsed.empty());
        EXPECT_EQ(Level().counters.hints, 0);
    }
}

TEST_F(HintsTest, ItemsInViewJoinedOnlyThroughOneOutOfViewAreNoChain) {
    PlayTheOpening();
    ClearTheField();
    // Along the view's upper edge: A and B touch inside it, Hidden sits just above it and
    // touches B and D, and D is inside it again. A press on A would offer all four, but the
    // finger can drag no three of them in view.
    const engine::Rect view = engine::FindObjectOfType<game::Camera2DFollow>()->VisibleRect();
    const float inside = view.yMax() - 0.3f;
    const float middle = view.x + view.width / 2;
    Place("A", {middle - 1.0f, inside}, 0);
    Place("B", {middle, inside}, 0);
    Place("Hidden", {middle + 1.0f, view.yMax() + 0.3f}, 0);
    Place("D", {middle + 2.0f, inside}, 0);
    Tips().CheckItems();
    const Watch watch = WatchFor(kToPulse + 0.5f);
    EXPECT_TRUE(watch.regenerated);
    EXPECT_TRUE(watch.pulsed.empty());
}

TEST_F(HintsTest, AnItemHandedOutAgainDuringTheWaitIsNotPulsedAsTheOneFound) {
    PlayTheOpening();
    ClearTheField();
    PlaceRow({{"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}}, {-1.5f, 0.0f});
    Tips().CheckItems();
    Step(Seconds(kToSearch + 1.0f));
    // The hint is the first three. The third goes back to the pool and comes out again as
    // another item far away.
    engine::GameObject* third = placed_.at("C");
    third->SetActive(false);
    std::vector<engine::GameObject*> others;
    engine::GameObject* again = nullptr;
    while (!again) {
        game::PooledObject copy = game::ObjectPooler::Instance->GetPooledObject("Item");
        ASSERT_TRUE(copy);
        if (copy.get() == third)
            again = copy.get();
        else
            others.push_back(copy.get());
    }
    for (engine::GameObject* other : others) other->SetActive(false);
    Put(again, "C again", AboveTheView({0.0f, 0.0f}), 1);
    const Watch watch = WatchFor(kToPulse - kToSearch);
    EXPECT_EQ(watch.pulsed, (std::set<std::string>{"A", "B"}));
}

TEST_F(HintsTest, TheFirstPlayStartsTheHintsSoAFieldDealtWithoutAChainIsRegeneratedBeforeAnyMove) {
    ASSERT_TRUE(StepUntil([] { return State() == GameState::Playing; }, Seconds(15)));
    ClearTheField();
    Place("Left", InView({-1.0f, 0.0f}), 0);
    Place("Right", InView({1.0f, 0.0f}), 1);
    int moves = 0;
    const int token = LevelManager::OnNextMove.AddListener([&moves] { ++moves; });
    EXPECT_TRUE(SeenState(GameState::RegenLevel, Seconds(kToSearch + 0.5f)));
    LevelManager::OnNextMove.RemoveListener(token);
    EXPECT_EQ(moves, 0);
}

TEST_F(HintsTest, AFieldLeftWithNoChainInViewIsRegeneratedOnceItHasSettled) {
    PlayTheOpening();
    // Every item but two of different colours leaves, and those two fall where they are.
    FreezeTheField();
    std::set<int> kept;
    for (game::Item* item : engine::FindObjectsOfType<game::Item>()) {
        auto* colour = item->GetComponent<game::IColorableComponent>();
        if (colour && colour->color >= 0 && kept.size() < 2 && kept.insert(colour->color).second) continue;
        item->gameObject()->SetActive(false);
    }
    Tips().CheckItems();
    EXPECT_FALSE(SeenState(GameState::RegenLevel, Seconds(kToSearch - 0.5f)))
        << "not before the settled field is searched";
    ASSERT_TRUE(StepUntil([] { return State() == GameState::RegenLevel; }, Seconds(4)))
        << "searched again every 2 s until the field has settled";
    EXPECT_TRUE(StepUntil([] { return State() == GameState::Playing; }, Seconds(1.5f))) << "play goes on after 1 s";
    Step(Seconds(0.5f));
    engine::Transform* banner = engine::Runtime::Get().Find("LevelUI")->transform()->Find("Canvas/NoMoreMatches");
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->gameObject()->activeInHierarchy())
        << "the banner goes by itself, or it would cover the field and keep every drag off it";
}

// The multicolour joins a chain of any colour, so two items and a multicolour make a move.
TEST_F(HintsTest, AGroupOfThreeThatAMulticolourItemCompletesIsAChainAndThePulseShowsIt) {
    PlayTheOpening();
    ClearTheField();
    PlaceRow({{"A", 0}, {"B", 0}, {"Joker", 0}}, {-1.0f, 0.0f});
    game::PooledObject joker = placed_.at("Joker")->GetComponent<game::Item>()->ChangeType(game::kMulticolorTag);
    ASSERT_TRUE(joker);
    joker->GetComponent<game::ItemPhysicsManger>()->SetSleepForced(true);
    placed_["Joker"] = joker.get();
    Step(Seconds(1));
    size_t multicolour = 0;
    for (game::IColorableComponent* item : engine::FindObjectsOfType<game::IColorableComponent>())
        multicolour += item->color == game::kNoColor ? 1 : 0;
    ASSERT_EQ(multicolour, 1u);
    Tips().CheckItems();
    std::set<game::IHighlightableComponent*> pulsed;
    bool regenerated = false;
    for (int frame = 0; frame < Seconds(kToPulse + 1); ++frame) {
        Step();
        regenerated = regenerated || State() == GameState::RegenLevel;
        for (game::IHighlightableComponent* look : engine::FindObjectsOfType<game::IHighlightableComponent>())
            if (look->tip) pulsed.insert(look);
    }
    EXPECT_FALSE(regenerated) << "the field still has a move";
    EXPECT_EQ(pulsed.size(), 3u) << "the two coloured items and the multicolour item";
}

TEST_F(HintsTest, AChainInViewIsPulsedAfterTheWaitAndTheFieldIsKept) {
    PlayTheOpening();
    Tips().CheckItems();
    std::set<game::IHighlightableComponent*> pulsed;
    bool regenerated = false;
    for (int frame = 0; frame < Seconds(11); ++frame) {
        Step();
        regenerated = regenerated || State() == GameState::RegenLevel;
        for (game::IHighlightableComponent* look : engine::FindObjectsOfType<game::IHighlightableComponent>())
            if (look->tip) pulsed.insert(look);
    }
    EXPECT_FALSE(regenerated);
    ASSERT_GE(pulsed.size(), 3u) << "a chain is three items or more";
    std::set<int> colours;
    for (game::IHighlightableComponent* look : pulsed)
        if (auto* colour = look->GetComponent<game::IColorableComponent>(); colour && colour->color >= 0)
            colours.insert(colour->color);
    EXPECT_EQ(colours.size(), 1u) << "the pulsed items are one chain of one colour";
}

TEST_F(HintsTest, ASelectionStartCallsOffTheSearch) {
    PlayTheOpening();
    ClearTheField();
    Place("Left", InView({-1.0f, 0.0f}), 0);
    Place("Right", InView({1.0f, 0.0f}), 1);
    Tips().CheckItems();
    Step(Seconds(1));
    game::SelectionManager::OnSelectionStarted.Invoke();
    EXPECT_FALSE(SeenState(GameState::RegenLevel, Seconds(8)));
}

TEST_F(HintsTest, ASelectionLetGoWithoutAMoveStartsTheSearchAgain) {
    PlayTheOpening();
    ClearTheField();
    engine::GameObject* left = Place("Left", InView({-1.0f, 0.0f}), 0);
    Place("Right", InView({1.0f, 0.0f}), 1);
    Tips().CheckItems();
    Step(Seconds(1.5f));
    // A press on one of the two items and a release: a chain of one, no move.
    const engine::Vector3 at = left->transform()->position();
    const int moveBefore = Level().moveID;
    player_.PressAndDrag({{at.x, at.y}});
    ASSERT_TRUE(Level().GetComponent<game::SelectionManager>()->selecting()) << "the press began a selection";
    player_.Release({at.x, at.y});
    ASSERT_EQ(Level().moveID, moveBefore);
    EXPECT_TRUE(SeenState(GameState::RegenLevel, Seconds(kToPulse)))
        << "a field with no chain is regenerated though no move came after the selection";
}

}  // namespace
