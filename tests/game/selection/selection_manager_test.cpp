/*
 * Plays whole touches against a running level and checks what the selection makes of them.
 * Presses, moves and releases go in as platform events, one frame per call, and the results are
 * read from the chain, the level's move counters, the outlines and tints, and the pooled touch
 * counter. A released chain of three or more resolves over later frames, so tests run the clock on
 * before they check the outcome or reuse the items. Several tests repeat the same touch with mouse
 * and finger, which must behave alike.
 */
#include "game/selection/selection_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_object.h"
#include "game/items/i_explodable.h"
#include "game/selection/touch_blocker.h"
#include "game/specials/striped.h"
#include "tests/game/selection/selection_fixture.h"

namespace selection_test {

// A special item's blast as the test wants it: the items it is told to catch.
class TestBlast : public engine::Behaviour, public game::IExplodable {
public:
    // Ignores the position it is given, so a test changes the preview only by assigning caught
    // before the next move.
    std::vector<game::IHighlightableComponent*> GetDestroyItems(engine::Vector3) override { return caught; }
    std::vector<game::IHighlightableComponent*> caught;
};

}  // namespace selection_test

REFLECT(selection_test::TestBlast)

namespace {

using selection_test::Device;
using selection_test::SelectionEvents;
using V = std::vector<std::string>;

constexpr Device kDevices[] = {Device::Mouse, Device::Finger};
// Not colour 0, which a colour part carries before anything colours it.
constexpr int kRed = 3;
constexpr int kBlue = 1;
constexpr int kGreen = 2;

// A small red cluster with neighbours of every kind:
//
//   y=1    E(blue) D(red)
//   y=0    A       B       C
//   y=-1                   M(multicolour)
//   y=-2   G (red, two units below A: out of reach)
class ChainTest : public selection_test::SelectionTest {
protected:
    // The base set-up must come first, since it registers the types and starts the level the items
    // are made in. A to D lies on a diagonal, about 1.41 units, and still counts as touching,
    // while A to G is 2 units and does not.
    void SetUp() override {
        SelectionTest::SetUp();
        MakeItem("A", {-2, 0}, kRed);
        MakeItem("B", {-1, 0}, kRed);
        MakeItem("C", {0, 0}, kRed);
        MakeItem("D", {-1, 1}, kRed);
        MakeItem("E", {-2, 1}, kBlue);
        MakeItem("G", {-2, -2}, kRed);
        MakeItem("M", {0, -1}, game::kNoColor);
    }
};

TEST_F(ChainTest, ADragJoinsOnlyTouchingCandidatesOfTheChainsColour) {
    struct Case {
        const char* what;
        V path;
        V chain;
        const char* lastDragged;
    };
    const Case cases[] = {
        {"same-coloured neighbours join in the order dragged", {"A", "B", "C"}, {"A", "B", "C"}, "C"},
        {"a diagonal neighbour touches", {"A", "D"}, {"A", "D"}, "D"},
        {"another colour never joins", {"A", "E"}, {"A"}, "A"},
        {"a same-coloured item out of reach is no candidate", {"A", "G"}, {"A"}, "A"},
        {"a multicolour neighbour joins a coloured chain", {"C", "M"}, {"C", "M"}, "M"},
        {"going back over the chain moves only the last dragged item", {"A", "B", "C", "B", "A"}, {"A", "B", "C"}, "A"},
    };
    for (Device device : kDevices) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(DeviceName(device)) + ": " + c.what);
            // Created anew for each case, so the counts start at zero, and its destructor removes
            // the listeners before the next case adds its own.
            SelectionEvents events;
            PressAndDrag(device, Through(c.path));
            EXPECT_EQ(events.started, 1);
            EXPECT_EQ(Chain(), c.chain);
            EXPECT_EQ(LastDragged(), c.lastDragged);
            // For the path A, B, C, B, A the chain stays at three items, so two segments and a
            // counter text of 3 are expected although the finger ends on A.
            EXPECT_EQ(selection_->lineManager.lines.size(), c.chain.size() - 1) << "one segment per link";
            for (const std::string& name : c.chain) EXPECT_TRUE(OutlineShown(Item(name))) << name;
            game::TouchCounter* counter = ShownCounter();
            ASSERT_NE(counter, nullptr);
            EXPECT_EQ(counter->text->text, std::to_string(c.chain.size())) << "returning never counts down";
            Release(device, Through(c.path).back());
            EXPECT_EQ(events.ended, 1);
            EXPECT_EQ(ShownCounter(), nullptr);
            EXPECT_TRUE(Chain().empty());
            // 90 frames, enough for a chain of three to resolve, so the items are off the field
            // before they are restored.
            Run(1.5f);
            EXPECT_EQ(LastDragged(), "") << "no last dragged item is left between moves";
            // Items of a released chain leave the field; put them back for the next case.
            Restore(c.chain);
        }
    }
}

// The group follows contact, not colour alone: M belongs to it because a multicolour item touches
// C, while G is red like A but has no red neighbour and is dimmed with the blue E.
TEST_F(ChainTest, APressOffersTheGroupDimsEverythingElseAndShowsTheCounterAboveIt) {
    SelectionEvents events;
    Press(Device::Mouse, At("A"));
    EXPECT_EQ(events.started, 1);
    EXPECT_EQ(selection_->selectedColor, kRed);
    for (const char* name : {"A", "B", "C", "D", "M"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Item(name)->preSelected);
        EXPECT_EQ(Tint(Item(name)), engine::Color::white());
    }
    for (const char* name : {"E", "G"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Item(name)->preSelected);
        EXPECT_EQ(Tint(Item(name)), game::IHighlightableComponent::kBlurColor);
    }
    game::TouchCounter* counter = ShownCounter();
    ASSERT_NE(counter, nullptr);
    // A is at (-2, 0), so the counter is expected at (-2, 3.5).
    EXPECT_EQ(engine::Vector2(counter->transform()->position()), At("A") + engine::Vector2(0, 3.5f));
    EXPECT_EQ(counter->GetComponentInChildren<game::IColorableComponent>()->color, kRed);

    // The chain holds only A here, so this release also shows that the tints are reset when no
    // move is spent.
    Release(Device::Mouse, At("A"));
    for (const char* name : {"A", "E", "G"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Item(name)->preSelected);
        EXPECT_EQ(Tint(Item(name)), engine::Color::white()) << "the selection's end brightens every item";
    }
}

TEST_F(ChainTest, PressesThatCannotBeginAChainRaiseNothing) {
    struct Case {
        const char* what;
        engine::Vector2 at;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"empty space", {3, 4}, [] {}},
        {"a non-selectable item", At("B"), [this] { Item("B")->selectable = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must run before the press. The change to B is not undone, which works because it belongs
        // to the last case.
        c.prepare();
        SelectionEvents events;
        // The drag ends on C, a selectable red item, to show that a touch with a refused press
        // cannot start a chain later on.
        PressAndDrag(Device::Mouse, {c.at, At("C")});
        EXPECT_EQ(events.started, 0);
        EXPECT_FALSE(selection_->selecting());
        EXPECT_TRUE(Chain().empty()) << "dragging from there joins nothing";
        EXPECT_EQ(ShownCounter(), nullptr);
        Release(Device::Mouse, At("C"));
        EXPECT_EQ(level_->moveID, 0);
    }
}

// M has no colour to offer a group by, so the chain's colour is settled only when C joins. A
// touches neither M nor C and is reached through B, which shows that the group is searched again
// from C.
TEST_F(ChainTest, AChainBegunOnAMulticolourItemTakesTheColourOfItsFirstColouredItem) {
    PressAndDrag(Device::Mouse, Through({"M", "C"}));
    EXPECT_EQ(Chain(), (V{"M", "C"}));
    EXPECT_EQ(selection_->selectedColor, kRed);
    EXPECT_TRUE(Item("A")->preSelected) << "the red group is offered from the red item on";
    ASSERT_NE(ShownCounter(), nullptr);
    EXPECT_EQ(ShownCounter()->GetComponentInChildren<game::IColorableComponent>()->color, kRed);
    MoveTo(Device::Mouse, At("B"));
    EXPECT_EQ(Chain(), (V{"M", "C", "B"}));
}

TEST_F(ChainTest, ReleasingSpendsAMoveOnlyForThreeItemsOrMore) {
    struct Case {
        V path;
        int limit;
        int moveID;
    };
    const Case cases[] = {{{"A", "D"}, 30, 0}, {{"A", "B", "C"}, 29, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.size());
        // The level is shared by both cases, so the budget and the move number are set back before
        // each one.
        level_->Limit = 30;
        level_->moveID = 0;
        int nextMoves = 0;
        // The listener refers to a local of this loop pass, so it has to be removed before the
        // pass ends. Otherwise the next move would write to a variable that is gone.
        const int moveToken = game::LevelManager::OnNextMove.AddListener([&nextMoves] { ++nextMoves; });

        PressAndDrag(Device::Mouse, Through(c.path));
        Release(Device::Mouse, At(c.path.back()));
        EXPECT_EQ(level_->Limit, c.limit);
        EXPECT_EQ(level_->moveID, c.moveID);
        // Right after the release, a spent move has put its whole chain in this list. A limit
        // still at 30 marks the chain that was too short, which puts nothing there.
        EXPECT_EQ(level_->destroyAnyway.size(), c.limit == 30 ? 0u : c.path.size());
        Run(1.5f);
        EXPECT_EQ(level_->moveID, c.moveID) << "counted exactly once";
        EXPECT_EQ(nextMoves, c.moveID);
        EXPECT_TRUE(level_->destroyAnyway.empty());
        for (const std::string& name : c.path) {
            // Two items fall short of a move and stay on the field, three are destroyed.
            EXPECT_EQ(Item(name)->gameObject()->activeSelf(), c.moveID == 0) << name;
        }

        game::LevelManager::OnNextMove.RemoveListener(moveToken);
        Restore(c.path);
    }
}

TEST_F(ChainTest, AReleasedChainWakesWhatSleepsBelowItsLowestItem) {
    // With the direction at -1 the threshold lies above the lowest item instead of below it. The
    // fixture's set-up puts the value back to 1 for the next test.
    game::Camera2DFollow::direction = -1.0f;
    PressAndDrag(Device::Mouse, Through({"D", "B", "C"}));
    float lowest = 1e9f;
    engine::Vector2 expected;
    // Read before the release, which empties the chain. B and C are both at height 0 and the
    // comparison is strict, so the first one, B, is kept and the expected point is (-1, 3).
    for (const std::string& name : Chain())
        if (At(name).y < lowest) {
            lowest = At(name).y;
            expected = At(name) + engine::Vector2{0, 3};
        }
    ASSERT_GE(Chain().size(), 3u);
    Release(Device::Mouse, At("C"));
    EXPECT_EQ(game::ItemPhysicsManger::LowerDinamicTreshold, expected)
        << "the lowest chain item moved three units against the camera's direction";
}

TEST_F(ChainTest, StrayingFiveUnitsFromTheLastDraggedItemDropsTheChain) {
    MakeItem("R1", {2, 4}, kGreen);
    MakeItem("R2", {3, 4}, kGreen);
    MakeItem("R3", {4, 4}, kGreen);
    for (Device device : kDevices) {
        SCOPED_TRACE(DeviceName(device));
        SelectionEvents events;
        // R3 is at height 4, so the drag ends 4.9 units below it and the next move makes that 5.1,
        // just across the limit of five.
        PressAndDrag(device, {At("R1"), At("R2"), At("R3"), {4, -0.9f}});
        EXPECT_TRUE(selection_->selecting()) << "4.9 units away the chain holds";
        EXPECT_EQ(Chain(), (V{"R1", "R2", "R3"}));
        EXPECT_EQ(LastDragged(), "R3");
        MoveTo(device, {4, -1.1f});
        EXPECT_FALSE(selection_->selecting());
        EXPECT_EQ(events.ended, 1);
        EXPECT_TRUE(Chain().empty());
        EXPECT_EQ(LastDragged(), "");
        EXPECT_EQ(ShownCounter(), nullptr);
        // The finger is still down and now on a green item, yet a dropped chain must not start
        // again until there is a new press.
        MoveTo(device, At("R2"));
        EXPECT_TRUE(Chain().empty()) << "the rest of that touch selects nothing";
        Release(device, At("R2"));
        // The dropped chain held three items, enough for a move, so the unchanged counters show
        // that straying cancels it rather than releases it.
        EXPECT_EQ(level_->moveID, 0);
        EXPECT_EQ(level_->Limit, 30);
    }
}

TEST_F(ChainTest, ACanceledTouchDropsTheChainWithoutSpendingAMove) {
    for (Device device : kDevices) {
        SCOPED_TRACE(DeviceName(device));
        SelectionEvents events;
        PressAndDrag(device, Through({"A", "B", "C"}));
        ASSERT_EQ(Chain().size(), 3u);
        // Losing the focus while the finger is down stands for a canceled touch. No release event
        // is sent, so the chain has to end through the cancel alone.
        engine::PlatformEvent lost;
        lost.type = engine::PlatformEvent::Type::FocusLost;
        Frame({lost});
        EXPECT_FALSE(selection_->selecting());
        EXPECT_EQ(events.ended, 1);
        EXPECT_TRUE(level_->destroyAnyway.empty());
        EXPECT_EQ(level_->moveID, 0);
        EXPECT_EQ(level_->Limit, 30);
        engine::PlatformEvent back;
        back.type = engine::PlatformEvent::Type::FocusGained;
        // The focus has to come back before the next device is tried.
        Frame({back});
        // Waits as long as a real resolution takes, so an item wrongly destroyed with a delay
        // would be noticed.
        Run(1.5f);
        EXPECT_TRUE(Item("A")->gameObject()->activeSelf()) << "nothing was resolved";
        EXPECT_EQ(level_->moveID, 0);
    }
}

TEST_F(ChainTest, APressOverAButtonStartsNoSelection) {
    engine::GameObject* ui = engine::GameObject::Create("Canvas");
    ui->SetLayer(engine::kUiLayer);
    ui->AddComponent<engine::Canvas>();
    ui->AddComponent<engine::GraphicRaycaster>();
    // Both anchors are at the lower left corner, so A's screen point can serve as the position
    // directly, and the 60 by 60 button covers the place where the press lands.
    engine::RectTransform* rect = engine::CreateUiObject(
        "Button", ui->transform(), {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .anchoredPosition = Screen(At("A")),
                                    .sizeDelta = {60, 60}});
    rect->gameObject()->AddComponent<engine::Image>();
    rect->gameObject()->AddComponent<engine::Button>();
    // One frame for the new canvas and button to take effect before the first press.
    Step();

    for (Device device : kDevices) {
        SCOPED_TRACE(DeviceName(device));
        SelectionEvents events;
        PressAndDrag(device, Through({"A", "B", "C"}));
        EXPECT_EQ(events.started, 0);
        EXPECT_TRUE(Chain().empty());
        Release(device, At("C"));
        EXPECT_EQ(level_->moveID, 0);
    }

    // The control run: the same path with only the button gone must select, so the refusals above
    // were due to the button and not to the path.
    rect->gameObject()->SetActive(false);
    SelectionEvents events;
    PressAndDrag(Device::Mouse, Through({"A", "B", "C"}));
    EXPECT_EQ(events.started, 1) << "without the button the same press selects";
    EXPECT_EQ(Chain(), (V{"A", "B", "C"}));
}

// A resolution has two stages that matter here. Input is blocked until the chain is off the field,
// and the next move is announced some frames later. A second chain may begin between the two, and
// the end of the first must not disturb it.
TEST_F(ChainTest, ASecondReleaseWhileAChainResolvesIsRefused) {
    MakeItem("E2", {-3, 1}, kBlue);
    MakeItem("E3", {-3, 2}, kBlue);
    SelectionEvents events;
    PressAndDrag(Device::Mouse, Through({"A", "B", "C"}));
    Release(Device::Mouse, At("C"));
    ASSERT_EQ(level_->moveID, 1);
    EXPECT_TRUE(level_->chainInputBlocked);

    // The press and drag take nine frames and the release one more, all while the first chain
    // still blocks input.
    PressAndDrag(Device::Mouse, Through({"E", "E2", "E3"}));
    Release(Device::Mouse, At("E3"));
    EXPECT_EQ(events.started, 1) << "the press during the resolution is not taken";
    EXPECT_EQ(level_->moveID, 1);
    EXPECT_EQ(level_->Limit, 29);
    EXPECT_EQ(LastDragged(), "C") << "the resolving chain keeps its last dragged item";

    int nextMoves = 0;
    const int token = game::LevelManager::OnNextMove.AddListener([&nextMoves] { ++nextMoves; });
    // Steps until the block is lifted, at most 120 frames, so a block that never ends fails the
    // assertion below instead of hanging the test.
    for (int frame = 0; frame < 120 && level_->chainInputBlocked; ++frame) Step();
    ASSERT_FALSE(level_->chainInputBlocked);
    EXPECT_FALSE(Item("C")->gameObject()->activeSelf()) << "input comes back once the chain is off the field";
    // Still zero, so the chain that follows overlaps the first resolution.
    EXPECT_EQ(nextMoves, 0);

    PressAndDrag(Device::Mouse, Through({"E", "E2", "E3"}));
    Release(Device::Mouse, At("E3"));
    EXPECT_EQ(events.started, 2);
    EXPECT_EQ(level_->moveID, 2);
    EXPECT_EQ(level_->Limit, 28);
    const std::string second = LastDragged();
    EXPECT_EQ(second, "E3");

    // Stops at the first announcement, the moment when the first chain finishes and could wrongly
    // clear the last dragged item that now belongs to the second.
    for (int frame = 0; frame < 120 && nextMoves == 0; ++frame) Step();
    ASSERT_EQ(nextMoves, 1);
    EXPECT_EQ(LastDragged(), second) << "the first resolution leaves the second chain's item alone";
    Run(1.5f);
    EXPECT_EQ(nextMoves, 2);
    EXPECT_EQ(LastDragged(), "");
    EXPECT_FALSE(Item("E3")->gameObject()->activeSelf());
    game::LevelManager::OnNextMove.RemoveListener(token);
}

TEST_F(ChainTest, NoChainBeginsOnceTheLastMoveIsSpentEvenWhileItStillResolves) {
    MakeItem("E2", {-3, 1}, kBlue);
    MakeItem("E3", {-3, 2}, kBlue);
    // One move is left, so the first chain brings the limit to 0. From then on the spent budget
    // has to refuse presses, because the input block ends earlier.
    level_->Limit = 1;
    SelectionEvents events;
    PressAndDrag(Device::Mouse, Through({"A", "B", "C"}));
    Release(Device::Mouse, At("C"));
    ASSERT_EQ(level_->Limit, 0);
    for (int frame = 0; frame < 120 && level_->chainInputBlocked; ++frame) Step();
    ASSERT_FALSE(level_->chainInputBlocked) << "input is back before the level is decided";

    PressAndDrag(Device::Mouse, Through({"E", "E2", "E3"}));
    Release(Device::Mouse, At("E3"));
    EXPECT_EQ(events.started, 1);
    EXPECT_EQ(level_->moveID, 1);
    EXPECT_EQ(level_->Limit, 0) << "no move beyond the budget";
    // The blue chain was never taken, so its items are still on the field.
    EXPECT_TRUE(Item("E3")->gameObject()->activeSelf());
}

TEST_F(ChainTest, TheSelectionsOwnBlockerKeepsPressesOut) {
    ASSERT_TRUE(selection_->touchBlocker);
    // Nothing in this test sets it back to false. The first attempt takes ten frames and meets the
    // block, and after another 60 frames the same drag must be accepted.
    selection_->touchBlocker->SetBlocked(true);
    SelectionEvents events;
    PressAndDrag(Device::Mouse, Through({"A", "B", "C"}));
    Release(Device::Mouse, At("C"));
    EXPECT_EQ(events.started, 0);
    Run(1.0f);
    PressAndDrag(Device::Mouse, Through({"A", "B", "C"}));
    EXPECT_EQ(events.started, 1) << "the blocker let go by itself";
}

TEST_F(ChainTest, LeavingPlayDropsTheSelection) {
    SelectionEvents events;
    PressAndDrag(Device::Mouse, Through({"A", "B", "C"}));
    level_->SetGameStatus(game::GameState::Pause);
    // The drop is checked after one frame in the paused state.
    Step();
    EXPECT_FALSE(selection_->selecting());
    EXPECT_EQ(events.ended, 1);
    EXPECT_EQ(ShownCounter(), nullptr);
    level_->SetGameStatus(game::GameState::Playing);
    // The finger has been down since before the pause. Letting go after play resumes must not
    // spend a move for the three items that were dropped.
    Release(Device::Mouse, At("C"));
    EXPECT_EQ(level_->moveID, 0);
}

TEST_F(ChainTest, MovingOverTheChainPreviewsWhatItsSpecialItemsWouldDestroy) {
    auto* blast = Item("B")->gameObject()->AddComponent<selection_test::TestBlast>();
    // E is blue and outside the red group, so its outline and white tint can only come from the
    // preview, not from being a candidate.
    blast->caught = {Item("E")};
    PressAndDrag(Device::Mouse, Through({"A", "B", "C"}));
    EXPECT_TRUE(OutlineShown(Item("E"))) << "moving onto C previews B's blast";
    EXPECT_FALSE(Item("E")->highlighted) << "a previewed item is not in the chain";
    EXPECT_EQ(Tint(Item("E")), engine::Color::white());

    // The new catch shows only after the next move, when the preview is worked out again: G gains
    // the outline and E loses it.
    blast->caught = {Item("G")};
    MoveTo(Device::Mouse, At("B"));
    EXPECT_TRUE(OutlineShown(Item("G")));
    EXPECT_FALSE(OutlineShown(Item("E"))) << "no longer caught";
    EXPECT_EQ(Tint(Item("E")), game::SelectionManager::kOutOfGroupColor) << "outside the group it greys";
    EXPECT_EQ(Chain(), (V{"A", "B", "C"}));

    // G is at (-2, -2), lower than A, B and C. The camera direction is 1 here, so the point moves
    // three units down to (-2, -5).
    Release(Device::Mouse, At("B"));
    EXPECT_EQ(game::ItemPhysicsManger::LowerDinamicTreshold, (engine::Vector2{-2, -5}))
        << "the previewed item below the chain counts as its lowest";
}

// A striped item in the chain previews its lines through the item under the finger.
TEST_F(ChainTest, MovingOverTheChainPreviewsTheLinesOfAStripedItemInIt) {
    auto* striped = Item("B")->gameObject()->AddComponent<game::Striped>();
    striped->SetType(1);  // the column
    PressAndDrag(Device::Mouse, Through({"A", "B", "C"}));
    // Gathers the names in a set, so the order in which the preview lists its items does not
    // matter.
    const auto previewed = [this] {
        std::set<std::string> names;
        for (const auto& entry : selection_->specialHighlighed) names.insert(entry->gameObject()->name());
        return names;
    };
    // The striped item is B at x = -1, but the column is taken at the finger's x = 0, where C and
    // M stand. C is listed although it is in the chain; only the striped item itself is left out.
    EXPECT_EQ(previewed(), (std::set<std::string>{"C", "M"})) << "the column through C";
    EXPECT_TRUE(OutlineShown(Item("M")));
    MoveTo(Device::Mouse, At("B"));
    EXPECT_EQ(previewed(), (std::set<std::string>{"D"})) << "the column through B, without B itself";
    EXPECT_TRUE(OutlineShown(Item("D")));
    EXPECT_FALSE(OutlineShown(Item("M")));
}

// A path that bends away from the straight line of a swipe: P0 P1 P2 along the bottom, then
// up through P3 to P4.
class GapTest : public selection_test::SelectionTest {
protected:
    // P1 touches both P2 and, diagonally, P3, so there are two ways onward and the bridge has to
    // choose the one nearer to the finger.
    void SetUp() override {
        SelectionTest::SetUp();
        MakeItem("P0", {-2, -5}, kGreen);
        MakeItem("P1", {-1, -5}, kGreen);
        MakeItem("P2", {0, -5}, kGreen);
        MakeItem("P3", {0, -4}, kGreen);
        MakeItem("P4", {0, -3}, kGreen);
    }
};

TEST_F(GapTest, AJumpOverAGapAddsAtMostOneBridgingItemPerFrame) {
    for (Device device : kDevices) {
        SCOPED_TRACE(DeviceName(device));
        Press(device, At("P0"));
        EXPECT_EQ(Chain(), (V{"P0"}));
        // Jumps straight to P4 in one frame, unlike a drag in small steps. P0 is the only chain
        // item and P1 its only neighbour, so P1 joins although the finger is far from it.
        MoveTo(device, At("P4"));
        EXPECT_EQ(Chain(), (V{"P0", "P1"})) << "the item next to the chain, towards the finger";
        // Now P1 is the nearest chain item. P3 is 1 unit from P4 and P2 is 2 units away, so P3 is
        // taken and P2 is skipped. The small shifts stay well inside P4's radius of 0.5.
        MoveTo(device, At("P4") + engine::Vector2{0.05f, 0.05f});
        EXPECT_EQ(Chain(), (V{"P0", "P1", "P3"}));
        MoveTo(device, At("P4") + engine::Vector2{0.1f, 0.1f});
        EXPECT_EQ(Chain(), (V{"P0", "P1", "P3", "P4"})) << "the item jumped to joins once it is close enough";
        EXPECT_EQ(selection_->lineManager.lines.size(), 3u);
        EXPECT_FALSE(Item("P2")->highlighted);
        Release(device, At("P4"));
        // The four items make a valid move, so it has to finish and free the input before they are
        // restored for the next device. P2 never joined and needs no restoring.
        Run(1.5f);
        Restore({"P0", "P1", "P3", "P4"});
    }
}

}  // namespace
