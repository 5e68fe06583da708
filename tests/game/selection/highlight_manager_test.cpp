/*
 * Places a few coloured items by hand and runs two static searches on them: the group reachable
 * from a pressed item, and the bridge from a chain towards a distant touch. Items are circles of
 * radius 0.5, so centres one unit apart, straight or diagonal, count as neighbours. No touch input
 * or running selection is needed.
 */
#include "game/selection/highlight_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/selection/selection_fixture.h"

namespace {

class HighlightManagerTest : public selection_test::SelectionTest {
protected:
    // Keeps the order of the result, so comparing names checks the search order as well as the
    // members. Null entries are not allowed.
    static std::vector<std::string> Names(const std::vector<game::IColorableComponent*>& found) {
        std::vector<std::string> names;
        for (game::IColorableComponent* c : found) names.push_back(c->gameObject()->name());
        return names;
    }
    game::IColorableComponent* Colour(const std::string& name) {
        return Item(name)->GetComponent<game::IColorableComponent>();
    }
};

TEST_F(HighlightManagerTest, TheCandidateGroupIsSearchedDepthFirstFromThePressedItem) {
    // X1 and X3 both touch X0; X2 touches only X1; Y is another colour between X2 and Z, and
    // Z touches nothing of its colour.
    MakeItem("X0", {0, 0}, 1);
    MakeItem("X1", {1, 0}, 1);
    MakeItem("X3", {-1, 0}, 1);
    MakeItem("X2", {2, 0}, 1);
    MakeItem("Y", {3, 0}, 2);
    MakeItem("Z", {4, 0}, 1);
    const std::vector<game::IColorableComponent*> group = game::HighlightManager::GetNearMatches(*Colour("X0"));
    EXPECT_EQ(Names(group), (std::vector<std::string>{"X0", "X1", "X2", "X3"}))
        << "X2 is found through X1 before the search comes back to X3";
    EXPECT_EQ(Names(game::HighlightManager::GetNearMatches(*Colour("Z"))), std::vector<std::string>{"Z"});
    EXPECT_EQ(Names(group), (std::vector<std::string>{"X0", "X1", "X2", "X3"}))
        << "a group kept (the hint's, the selection's) is its own: a later search leaves it as it was";
}

TEST_F(HighlightManagerTest, TheGapBridgeIsTheNeighbourOfTheNearestChainItemTowardsTheTouch) {
    // End is 3 units from Touched and Start about 3.16, so End is the nearest chain item. Of End's
    // free neighbours, Up is 2 units from the touch and Right about 3.16, so Up is the bridge.
    MakeItem("Start", {0, 0}, 1);
    MakeItem("End", {1, 0}, 1);
    MakeItem("Up", {1, 1}, 1);
    MakeItem("Right", {2, 0}, 1);
    MakeItem("Touched", {1, 3}, 1);
    const std::vector<engine::Ref<game::IHighlightableComponent>> chain{Item("Start"), Item("End")};
    game::IHighlightableComponent* closest = nullptr;
    const auto path = game::HighlightManager::GetLinePath(*Item("Touched"), closest, chain);
    EXPECT_EQ(closest, Item("End"));
    ASSERT_EQ(path.size(), 1u);
    EXPECT_EQ(path[0], Item("Up"));

    Item("Up")->selectable = false;
    const auto without = game::HighlightManager::GetLinePath(*Item("Touched"), closest, chain);
    ASSERT_EQ(without.size(), 1u);
    EXPECT_NE(without[0], Item("Up")) << "an item that cannot be chained is no bridge";

    // An empty chain has no nearest item, so the out parameter must be reset to null rather than
    // keep End from the call before.
    EXPECT_TRUE(game::HighlightManager::GetLinePath(*Item("Touched"), closest, {}).empty());
    EXPECT_EQ(closest, nullptr);
}

}  // namespace
