/*
 * Checks the chain search against the selection rules a finger drag obeys, on items placed by hand
 * at known distances. Each test makes items through the selection fixture, hands their colour
 * components to a ChainSearch as a list, and compares the groups, the hint group or the paths that
 * come back, mostly by item name. The order of the list matters: groups, starts and steps are
 * expected to follow it. The larger fields are compared with what HighlightManager and LineManager
 * say, so a change to the press or gap rules shows up here too.
 */
#include "game/selection/chain_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/items/i_colorable_component.h"
#include "game/selection/highlight_manager.h"
#include "game/selection/line_manager.h"
#include "tests/game/selection/selection_fixture.h"

namespace {

using Names = std::vector<std::string>;

class ChainSearchTest : public selection_test::SelectionTest {
protected:
    game::IColorableComponent* Colour(const std::string& name) {
        return Item(name)->GetComponent<game::IColorableComponent>();
    }
    // The order of the names becomes the order of the search's list, and the expected order of
    // groups and paths rests on it. Each name's item must already exist, since Colour dereferences
    // it.
    game::ChainSearch::Items Listed(const Names& names) {
        game::ChainSearch::Items items;
        for (const std::string& name : names) items.push_back(Colour(name));
        return items;
    }
    static Names NamesOf(const game::ChainSearch::Items& items) {
        Names names;
        for (const game::IColorableComponent* item : items) names.push_back(item->gameObject()->name());
        return names;
    }
    static std::vector<Names> NamesOf(const std::vector<game::ChainSearch::Items>& paths) {
        std::vector<Names> out;
        for (const auto& path : paths) out.push_back(NamesOf(path));
        return out;
    }
    // True when either item finds the other. One direction is not enough, because an ordinary item
    // finds a multicolour neighbour while the multicolour item finds only others of its own kind.
    static bool Touching(game::IColorableComponent* a, game::IColorableComponent* b) {
        const auto touches = [](game::IColorableComponent* from, game::IColorableComponent* to) {
            const auto near = from->GetNearMatches();
            return std::find(near.begin(), near.end(), to) != near.end();
        };
        return touches(a, b) || touches(b, a);
    }
    // Six rows of six in three colours, in a pattern with runs, bends and dead ends, named
    // "I<row>_<column>".
    Names Pattern() {
        Names names;
        for (int row = 0; row < 6; ++row)
            for (int column = 0; column < 6; ++column) {
                const std::string name = "I" + std::to_string(row) + "_" + std::to_string(column);
                // Odd rows shift by half a unit and rows are 0.87 apart, so a diagonal neighbour
                // is sqrt(0.5² + 0.87²), about 1.0, away: the same as a neighbour in the row.
                const float x = static_cast<float>(column) + (row % 2 == 0 ? 0.0f : 0.5f);
                // Modulo 3 the colour comes down to row * (column + 1). Rows 0 and 3 are all
                // colour 0, row 1 runs 1, 2, 0, 1, 2, 0 and row 2 runs 2, 1, 0, 2, 1, 0; rows 4
                // and 5 repeat rows 1 and 2.
                MakeItem(name, {x - 3.0f, static_cast<float>(row) * 0.87f - 2.0f},
                         (row * 7 + column * 3 + row * column) % 3);
                names.push_back(name);
            }
        return names;
    }
    // A square grid of `side` x `side` items one unit apart, every one of `color`, named
    // "G<row>_<column>".
    Names Grid(int side, int color) {
        Names names;
        for (int row = 0; row < side; ++row)
            for (int column = 0; column < side; ++column) {
                const std::string name = "G" + std::to_string(row) + "_" + std::to_string(column);
                // Subtracting 3.5 centres a grid of side 8 on the origin, with coordinates from
                // -3.5 to 3.5.
                MakeItem(name, {static_cast<float>(column) - 3.5f, static_cast<float>(row) - 3.5f}, color);
                names.push_back(name);
            }
        return names;
    }
};

TEST_F(ChainSearchTest, ThreeTouchingItemsOfOneColourAreAChainAndAPairNever) {
    // A row of three of colour 1; a pair of colour 2 above it; a lone item of colour 3.
    MakeItem("A", {0, 0}, 1);
    MakeItem("B", {1, 0}, 1);
    // C is 2 away from A and touches only B, which makes B the single link between the ends.
    MakeItem("C", {2, 0}, 1);
    MakeItem("P", {0, 2}, 2);
    MakeItem("Q", {1, 2}, 2);
    MakeItem("L", {3, 3}, 3);
    game::ChainSearch search(Listed({"P", "Q", "A", "B", "C", "L"}));

    EXPECT_EQ(NamesOf(search.FirstChainGroup()), (Names{"A", "B", "C"})) << "the pair comes first but is no hint";
    std::vector<Names> groups;
    for (const auto& group : search.Groups()) groups.push_back(NamesOf(group));
    // Groups keeps the pair and the lone item as well; the minimum of three applies to the hint
    // and to the paths.
    EXPECT_EQ(groups, (std::vector<Names>{{"P", "Q"}, {"A", "B", "C"}, {"L"}}));
    EXPECT_EQ(NamesOf(search.Paths()), (std::vector<Names>{{"A", "B", "C"}, {"C", "B", "A"}}))
        << "the middle item cannot begin a chain that takes both ends";

    game::ChainSearch pairOnly(Listed({"P", "Q", "L"}));
    EXPECT_TRUE(pairOnly.FirstChainGroup().empty());
    EXPECT_TRUE(pairOnly.Paths().empty());
}

TEST_F(ChainSearchTest, ThreeItemsThatAllTouchEachOtherGiveEveryOrder) {
    MakeItem("A", {0, 0}, 1);
    MakeItem("B", {1, 0}, 1);
    // C is sqrt(0.5² + 0.85²), about 0.99, from both A and B, which closes the triangle.
    MakeItem("C", {0.5f, 0.85f}, 1);
    game::ChainSearch search(Listed({"A", "B", "C"}));
    // With every pair touching, all 3! = 6 orders are valid. Both paths from A come first, and of
    // those the one that steps to B, because B is listed before C.
    EXPECT_EQ(NamesOf(search.Paths()), (std::vector<Names>{{"A", "B", "C"},
                                                           {"A", "C", "B"},
                                                           {"B", "A", "C"},
                                                           {"B", "C", "A"},
                                                           {"C", "A", "B"},
                                                           {"C", "B", "A"}}))
        << "starts and steps in list order";
}

TEST_F(ChainSearchTest, EachGroupIsWhatAPressOnItsFirstItemOffersLessWhatIsNotListed) {
    Names listed;
    const Names all = Pattern();
    // Drops indexes 2, 7, 12 and so on up to 32, which leaves 29 of the 36 items. Row 0, all of
    // one colour, loses its third item and so has a gap in the list.
    for (size_t i = 0; i < all.size(); ++i)
        if (i % 5 != 2) listed.push_back(all[i]);
    // Filters without reordering, so the comparisons below also hold the search to the order in
    // which the press collects its group.
    const auto inList = [&](const game::ChainSearch::Items& group) {
        Names names;
        for (const std::string& name : NamesOf(group))
            if (std::find(listed.begin(), listed.end(), name) != listed.end()) names.push_back(name);
        return names;
    };
    game::ChainSearch search(Listed(listed));
    Names firstMembers;
    for (const auto& group : search.Groups()) {
        // Has to stop the test here, since front() on an empty group is undefined.
        ASSERT_FALSE(group.empty());
        EXPECT_EQ(NamesOf(group), inList(game::HighlightManager::GetNearMatches(*group.front())));
        firstMembers.push_back(group.front()->gameObject()->name());
    }
    // The comparator ranks names by their position in the list, not alphabetically.
    EXPECT_TRUE(std::is_sorted(firstMembers.begin(), firstMembers.end(),
                               [&](const std::string& a, const std::string& b) {
                                   return std::find(listed.begin(), listed.end(), a) <
                                          std::find(listed.begin(), listed.end(), b);
                               }))
        << "groups come in list order of their first members";
    Names hint;
    for (const std::string& name : listed) {
        // Overwritten for each name, so after the break it holds the group of the first listed
        // item that still has three listed members.
        hint = inList(game::HighlightManager::GetNearMatches(*Colour(name)));
        if (hint.size() >= 3) break;
    }
    EXPECT_EQ(NamesOf(search.FirstChainGroup()), hint);
}

TEST_F(ChainSearchTest, ItemsOutsideTheListDoNotCount) {
    // Four in a row; the list leaves out the third, so neither the chain nor the hint may use
    // it, though the press would offer it.
    MakeItem("A", {0, 0}, 1);
    MakeItem("B", {1, 0}, 1);
    MakeItem("Hidden", {2, 0}, 1);
    MakeItem("D", {3, 0}, 1);
    game::ChainSearch search(Listed({"A", "B", "D"}));
    ASSERT_EQ(search.Groups().size(), 1u);
    // B and D are 2 apart, so D is in the group only through Hidden: the press spreads across the
    // unlisted item, and the list is applied to the result. A path is stricter, as each of its
    // steps must join two listed items.
    EXPECT_EQ(NamesOf(search.Groups()[0]), (Names{"A", "B", "D"})) << "the press's group, without the hidden item";
    EXPECT_EQ(NamesOf(search.FirstChainGroup()), (Names{"A", "B", "D"}));
    EXPECT_TRUE(search.Paths().empty()) << "D touches nothing listed, so A and B are a pair";

    game::ChainSearch withIt(Listed({"A", "B", "Hidden", "D"}));
    // D could extend this chain, yet the three-item path is expected first: a path counts as soon
    // as it has three items, ahead of its own longer continuations. The comparison is by pointer,
    // so these must be the very same components.
    EXPECT_EQ(withIt.Paths().front(), Listed({"A", "B", "Hidden"}));
}

TEST_F(ChainSearchTest, WhatTheSelectionRefusesIsNoStep) {
    // The change is applied to a fresh row A, B, C, and paths is the exact result expected
    // afterwards, empty when no chain of three is left.
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<Names> paths;
    };
    const std::vector<Case> cases = {
        {"three of one colour in a row", [] {}, {{"A", "B", "C"}, {"C", "B", "A"}}},
        {"a middle item that cannot be chained",
         [this] { Item("B")->selectable = false; },
         {}},
        {"an end item taken off the field",
         [this] { Item("C")->gameObject()->SetActive(false); },
         {}},
        // Such an item still finds its neighbours, but the finger cannot touch it.
        {"an end item flying over the field, out of the simulation",
         [this] { Item("C")->gameObject()->AddComponent<engine::Rigidbody2D>()->SetSimulated(false); },
         {}},
        {"an end item whose collider is off",
         [this] { Item("C")->GetComponent<engine::CircleCollider2D>()->SetEnabled(false); },
         {}},
        {"a middle item off the item layer the finger's probe sees",
         [this] { Item("B")->gameObject()->SetLayer(game::GameLayers::kGiftBox); },
         {}},
        // The press offers the multicolour item, but the group ends there: it touches only
        // other multicolour items itself.
        {"a multicolour middle item between the ends",
         [this] { Colour("B")->color = game::kNoColor; },
         {}},
        {"a multicolour item that both of a pair touch",
         [this] {
             Colour("B")->color = game::kNoColor;
             // C now lies about 0.99 from both A and B, so A and C touch directly and B no longer
             // has to link them. Four of the six orders remain; the two that begin with B are
             // gone, because from B the touch finds no ordinary item.
             Item("C")->transform()->SetPosition(engine::Vector2{0.5f, 0.85f});
         },
         {{"A", "B", "C"}, {"A", "C", "B"}, {"C", "A", "B"}, {"C", "B", "A"}}},
        {"an end item of another colour", [this] { Colour("C")->color = 2; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeItem("A", {0, 0}, 1);
        MakeItem("B", {1, 0}, 1);
        MakeItem("C", {2, 0}, 1);
        // Made before the search is constructed, so the search meets the altered field from the
        // start.
        c.change();
        game::ChainSearch search(Listed({"A", "B", "C"}));
        EXPECT_EQ(NamesOf(search.Paths()), c.paths);
        // The next case builds at the same positions under the same names, so leftovers would
        // count as extra neighbours.
        for (const char* name : {"A", "B", "C"}) engine::DestroyImmediate(Item(name)->gameObject());
        Step();
    }
}

TEST_F(ChainSearchTest, TouchingItemsTooFarApartForOneFingerStepAreNoStep) {
    // Large items touch by the touching rule though their centres lie further apart than the
    // chain's gap distance: the finger would have to be bridged, so the path is not offered.
    const float apart = game::LineManager::kGapDistance + 0.1f;
    for (int i = 0; i < 3; ++i) {
        const std::string name = std::string(1, static_cast<char>('A' + i));
        // The larger radius is what lets circles this far apart touch at all; without it the group
        // check below would fail and the empty paths would prove nothing about the gap.
        MakeItem(name, {static_cast<float>(i) * apart, 0}, 1)->GetComponent<engine::CircleCollider2D>()->radius = 1.0f;
    }
    game::ChainSearch search(Listed({"A", "B", "C"}));
    ASSERT_EQ(search.Groups().size(), 1u);
    EXPECT_EQ(search.Groups()[0].size(), 3u) << "they do touch";
    EXPECT_TRUE(search.Paths().empty());
}

TEST_F(ChainSearchTest, EveryPathIsADragTheSelectionTakesStepByStep) {
    game::ChainSearch search(Listed(Pattern()));
    const auto paths = search.Paths();
    ASSERT_FALSE(paths.empty());
    for (const auto& path : paths) {
        SCOPED_TRACE(testing::PrintToString(NamesOf(path)));
        ASSERT_GE(path.size(), 3u);
        // The loop below starts at index 1, so the first item needs its own check.
        EXPECT_TRUE(game::ChainSearch::CanBegin(*path.front()));
        for (size_t i = 1; i < path.size(); ++i) {
            EXPECT_EQ(path[i]->color, path.front()->color);
            EXPECT_TRUE(Touching(path[i - 1], path[i])) << "step " << i;
            EXPECT_LE(engine::Vector2::Distance(path[i - 1]->transform()->position(), path[i]->transform()->position()),
                      game::LineManager::kGapDistance);
            // Index 0 is not counted itself, but a repeat of the first item would be caught at the
            // later index where it recurs.
            EXPECT_EQ(std::count(path.begin(), path.end(), path[i]), 1) << "no item twice";
        }
    }
}

TEST_F(ChainSearchTest, TheBudgetBoundsTheSearchOfABigGroupAndStillFindsLongChains) {
    const Names grid = Grid(8, 1);
    constexpr size_t kBudget = 2000;
    game::ChainSearch search(Listed(grid));
    const auto paths = search.Paths(kBudget);
    EXPECT_LE(search.stepsTaken(), kBudget);
    // For 2000 this is a floor of 1800 steps, so the search may leave at most a tenth unused.
    EXPECT_GE(search.stepsTaken(), kBudget * 9 / 10) << "a big group uses what it is given";
    EXPECT_LE(paths.size(), kBudget);
    size_t longest = 0;
    for (const auto& path : paths) longest = std::max(longest, path.size());
    // An even split of 2000 steps over 64 starts is about 31 each, so reaching 20 items means
    // spending most of a share on extending one path rather than trying alternatives near the
    // start.
    EXPECT_GE(longest, 20u) << "each start's share goes deep first";

    std::vector<game::IColorableComponent*> starts;
    for (const auto& path : paths)
        if (std::find(starts.begin(), starts.end(), path.front()) == starts.end()) starts.push_back(path.front());
    // More than 32 of the 64 items must begin some path, which fails if the first few starts use
    // up the whole budget.
    EXPECT_GT(starts.size(), grid.size() / 2) << "the budget is shared among the starts";

    // A new search over the same list must return the same paths in the same order, so nothing may
    // depend on state left by the first run.
    game::ChainSearch again(Listed(grid));
    EXPECT_EQ(again.Paths(kBudget), paths) << "the same field is searched the same way";
}

}  // namespace
