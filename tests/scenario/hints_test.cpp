// The hints on a shipped level: after a move the field is searched once it has settled; a
// field with no chain in view is regenerated, one with a chain has it pulsed, and a selection
// start calls the search off until the move it brings, or until it ends without one.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "game/core/level_manager.h"
#include "game/items/generator_items.h"
#include "game/items/i_colorable_component.h"
#include "game/items/i_highlightable_component.h"
#include "game/items/item.h"
#include "game/selection/selection_manager.h"
#include "game/selection/tips_manager.h"
#include "game/specials/diamond.h"
#include "tests/support/level_player.h"
#include "tests/support/shipped_level_fixture.h"

namespace {

using game::GameState;
using game::LevelManager;

constexpr int Seconds(float seconds) { return static_cast<int>(seconds * 60.0f); }

class HintsTest : public testing_support::ShippedLevelTest {
protected:
    void SetUp() override {
        ShippedLevelTest::SetUp();
        engine::Random::InitState(11);
        ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("level1").ok());
        ASSERT_TRUE(StepUntil([] { return State() == GameState::Playing && !Level().chainInputBlocked; }, Seconds(15)));
        // The opening drops the level's items; let them land.
        Step(Seconds(3));
    }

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

    // Takes every item off the field but two of different colours, so no chain is left.
    static void LeaveNoChain() {
        FreezeTheField();
        std::set<int> kept;
        for (game::Item* item : engine::FindObjectsOfType<game::Item>()) {
            auto* colour = item->GetComponent<game::IColorableComponent>();
            if (colour && colour->color >= 0 && kept.size() < 2 && kept.insert(colour->color).second) continue;
            item->gameObject()->SetActive(false);
        }
    }

    // Leaves three items touching in a heap at the bottom of the bowl: two of one colour and
    // a multicolour item, which joins a chain of any colour.
    static void LeaveAGroupWithAMulticolourItem() {
        FreezeTheField();
        std::vector<game::Item*> kept;
        int keptColour = -1;
        for (game::Item* item : engine::FindObjectsOfType<game::Item>()) {
            auto* colour = item->GetComponent<game::IColorableComponent>();
            if (colour && colour->color >= 0 && kept.size() < 3 &&
                (kept.size() == 2 || keptColour < 0 || colour->color == keptColour)) {
                if (keptColour < 0) keptColour = colour->color;
                kept.push_back(item);
                continue;
            }
            item->gameObject()->SetActive(false);
        }
        ASSERT_EQ(kept.size(), 3u);
        const engine::Vector3 heap[] = {{-0.5f, -4.4f, 0}, {0.5f, -4.4f, 0}, {0.0f, -3.55f, 0}};
        for (size_t i = 0; i < kept.size(); ++i) kept[i]->transform()->SetPosition(heap[i]);
        kept[2]->ChangeType(game::kMulticolorTag);
    }

    testing_support::LevelPlayer player_{[this] { Step(); }};

    // Steps `frames` frames; whether the state was `state` at any of them.
    bool SeenState(GameState state, int frames) {
        bool seen = false;
        for (int frame = 0; frame < frames; ++frame) {
            Step();
            seen = seen || State() == state;
        }
        return seen;
    }
};

TEST_F(HintsTest, AFieldLeftWithNoChainInViewIsRegeneratedOnceItHasSettled) {
    LeaveNoChain();
    Tips().CheckItems();
    const int searchAt = Seconds(game::TipsManager::kFirstWaitSeconds + game::TipsManager::kCycleWaitSeconds);
    EXPECT_FALSE(SeenState(GameState::RegenLevel, searchAt - Seconds(0.5f)))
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

TEST_F(HintsTest, AGroupOfThreeThatAMulticolourItemCompletesIsAChainAndThePulseShowsIt) {
    LeaveAGroupWithAMulticolourItem();
    Step(Seconds(1));
    size_t multicolour = 0;
    for (game::IColorableComponent* item : engine::FindObjectsOfType<game::IColorableComponent>())
        multicolour += item->color == game::kNoColor ? 1 : 0;
    ASSERT_EQ(multicolour, 1u);
    Tips().CheckItems();
    std::set<game::IHighlightableComponent*> pulsed;
    bool regenerated = false;
    for (int frame = 0; frame < Seconds(11); ++frame) {
        Step();
        regenerated = regenerated || State() == GameState::RegenLevel;
        for (game::IHighlightableComponent* look : engine::FindObjectsOfType<game::IHighlightableComponent>())
            if (look->tip) pulsed.insert(look);
    }
    EXPECT_FALSE(regenerated) << "the field still has a move";
    EXPECT_EQ(pulsed.size(), 3u) << "the two coloured items and the multicolour item";
}

TEST_F(HintsTest, AChainInViewIsPulsedAfterTheWaitAndTheFieldIsKept) {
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
    LeaveNoChain();
    Tips().CheckItems();
    Step(Seconds(1));
    game::SelectionManager::OnSelectionStarted.Invoke();
    EXPECT_FALSE(SeenState(GameState::RegenLevel, Seconds(8)));
}

TEST_F(HintsTest, ASelectionLetGoWithoutAMoveStartsTheSearchAgain) {
    LeaveNoChain();
    Tips().CheckItems();
    Step(Seconds(1.5f));
    // A press on one of the two items left, and a release: a chain of one, no move.
    game::IColorableComponent* pressed = nullptr;
    for (game::IColorableComponent* item : engine::FindObjectsOfType<game::IColorableComponent>())
        if (item->color >= 0) pressed = item;
    ASSERT_NE(pressed, nullptr);
    const engine::Vector3 at = pressed->transform()->position();
    const int moveBefore = Level().moveID;
    player_.PressAndDrag({{at.x, at.y}});
    ASSERT_TRUE(Level().GetComponent<game::SelectionManager>()->selecting()) << "the press began a selection";
    player_.Release({at.x, at.y});
    ASSERT_EQ(Level().moveID, moveBefore);
    EXPECT_TRUE(SeenState(GameState::RegenLevel, Seconds(8)))
        << "a field with no chain is regenerated though no move came after the selection";
}

TEST_F(HintsTest, OnlyAMoveStartsTheSearch) {
    LeaveNoChain();
    EXPECT_FALSE(SeenState(GameState::RegenLevel, Seconds(8))) << "nothing was played yet";
}

}  // namespace
