/*
 * Checks a box that counts hits down, opens on the hit that brings its number to zero, and then
 * releases a diamond and striped items that replace picked field items. Most tests start a level,
 * build a box with MakeBox, hit it directly or through neighbouring items, and look at what was
 * handed out under the diamond and striped tags. The last three call the static steps of the
 * choice on their own: finding candidates, picking targets and shuffling. StartLevel comes first
 * in each case, so that counts begin afresh.
 */
#include "game/specials/gift_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/ui/text.h"
#include "game/specials/diamond.h"
#include "tests/game/specials/specials_scene.h"

namespace {

using game::GiftBox;
using specials_test::SpecialsScene;

class GiftBoxTest : public SpecialsScene {
protected:
    // A box at `at` that takes `health` hits, with its number on a text.
    GiftBox* MakeBox(int health, engine::Vector2 at = {0.0f, 6.0f}) {
        engine::GameObject* object = engine::GameObject::Create("GiftBox");
        // Health and text are attached while the object is inactive, so the box becomes active
        // with both in place and can show its starting number.
        object->SetActive(false);
        object->SetLayer(game::GameLayers::kGiftBox);
        object->transform()->SetPosition({at.x, at.y, 0.0f});
        object->AddComponent<engine::BoxCollider2D>();
        object->AddComponent<game::IHealthableComponent>()->health = health;
        auto* box = object->AddComponent<GiftBox>();
        box->textHealth = object->AddComponent<engine::Text>();
        object->SetActive(true);
        // One frame passes before the box is returned, so callers can read the number and hit the
        // box at once.
        Step();
        return box;
    }
    static std::string Shown(const GiftBox& box) { return box.textHealth->text; }
    // Looks at the collider's own enabled flag, because an opened box is expected to stop
    // colliding whether or not its object is still active.
    static bool ColliderOn(const GiftBox& box) { return box.GetComponent<engine::BoxCollider2D>()->enabled(); }
};

TEST_F(GiftBoxTest, EveryHitCountsTheNumberDownAndOnlyTheHitThatReachesZeroOpensTheBox) {
    struct Case {
        const char* name;
        int health;
        std::vector<std::string> shownAfterEachHit;
        int openingHit;  // 1-based; 0: never opens
    };
    // Opening depends on arriving at zero, not on being at or below it. A box that starts at 0
    // goes to -1 on the first hit and stays shut, and one that starts at 3 does not open again
    // when a fourth hit takes it to -1.
    const Case cases[] = {
        {"three hits", 3, {"2", "1", "0", "-1"}, 3},
        {"one hit", 1, {"0", "-1"}, 1},
        {"already at zero: counts on and stays shut", 0, {"-1", "-2"}, 0},
        {"below zero", -2, {"-3"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevel();
        GiftBox* box = MakeBox(c.health);
        EXPECT_EQ(Shown(*box), std::to_string(c.health)) << "the number shows before any hit";
        int callbacks = 0;
        for (size_t hit = 0; hit < c.shownAfterEachHit.size(); ++hit) {
            SCOPED_TRACE(hit + 1);
            box->Hit({0.0f, 6.0f}, [&callbacks] { ++callbacks; });
            // Stays true for hits after the opening one, so the checks below also prove that a
            // later hit adds no second callback and no second diamond, and leaves the collider
            // off.
            const bool opened = c.openingHit > 0 && static_cast<int>(hit) + 1 >= c.openingHit;
            EXPECT_EQ(Shown(*box), c.shownAfterEachHit[hit]);
            EXPECT_EQ(callbacks, opened ? 1 : 0) << "the destruction goes on only from the opening hit";
            EXPECT_EQ(ColliderOn(*box), !opened);
            EXPECT_EQ(Handed(GiftBox::kDiamondTag).size(), opened ? 1u : 0u);
        }
    }
}

// The box as the level places it: hit through the one hit entry point, like everything else.
TEST_F(GiftBoxTest, EachChainItemDestroyedBesideTheBoxTakesOneHitOffIt) {
    StartLevel();
    GiftBox* box = MakeBox(3);
    box->gameObject()->AddComponent<game::IHighlightableComponent>()->selectable = false;
    box->gameObject()->AddComponent<game::IDestroyableComponent>();
    // Two items touch the box; the third lies beyond the reach of a destroyed item.
    std::vector<game::IColorableComponent*> chain = {FieldItem({1.0f, 6.0f}), FieldItem({-1.0f, 6.0f}),
                                                     FieldItem({2.5f, 6.0f})};
    for (game::IColorableComponent* item : chain)
        item->gameObject()->AddComponent<game::IHighlightableComponent>()->selectable = true;
    Step();

    // The hits go to the chain items and none to the box, so its number can change only through
    // the items destroyed beside it: 3 - 2 = 1.
    for (game::IColorableComponent* item : chain) item->destroyable()->Hit(At(*item));
    Run(0.5f);
    EXPECT_EQ(box->GetComponent<game::IHealthableComponent>()->health, 1) << "two neighbours, two hits";
    EXPECT_EQ(Shown(*box), "1");
    EXPECT_TRUE(box->gameObject()->activeSelf()) << "the box stands until its last hit";
    for (game::IColorableComponent* item : chain) EXPECT_FALSE(item->gameObject()->activeSelf());
}

TEST_F(GiftBoxTest, TheDiamondOfAnOpenedBoxIsCollectedOneSecondLaterAndCountsWhenItLands) {
    StartLevel();
    GiftBox* box = MakeBox(1, {1.0f, 5.0f});
    box->Hit({1.0f, 5.0f}, [] {});
    const float openedAt = engine::Time::time();

    const std::vector<engine::GameObject*> diamonds = Handed(GiftBox::kDiamondTag);
    ASSERT_EQ(diamonds.size(), 1u);
    auto* diamond = diamonds.front()->GetComponent<game::Diamond>();
    EXPECT_EQ(At(*diamond), (engine::Vector2{1.0f, 5.0f})) << "it comes out where the box stood";
    EXPECT_FALSE(diamond->GetComponent<engine::Rigidbody2D>()->simulated) << "it never falls into the field";
    // The diamond comes out slightly smaller than its saved size: with a saved scale of 1 it would
    // be about 0.909.
    EXPECT_NEAR(diamond->transform()->localScale().x, diamond->saveScale.x / 1.1f, 1e-6f);

    // A negative value means not collected yet and also keeps the loop running. If the diamond
    // were never collected, the difference below would be negative and the first check would fail.
    float collectedAt = -1.0f;
    for (int frame = 0; frame < 90 && collectedAt < 0; ++frame) {
        Step();
        if (diamond->IsCollected()) collectedAt = engine::Time::time();
    }
    EXPECT_GE(collectedAt - openedAt, 1.0f - 1e-4f);
    // A timed call can run only on a frame, so it may come up to one frame after the second is
    // over. The small margins absorb float error in the clock.
    EXPECT_LE(collectedAt - openedAt, 1.0f + kFrame + 1e-4f) << "a timed call of one second";
    EXPECT_EQ(Controller().diamondsInFlight, 1);
    EXPECT_EQ(Controller().TargetDiamonds, 0) << "it counts when it lands, not when it leaves";

    Run(1.1f);
    // The landing moves the diamond from one counter to the other: in flight goes from 1 to 0 as
    // the collected total goes from 0 to 1.
    EXPECT_EQ(Controller().TargetDiamonds, 1);
    EXPECT_EQ(Controller().diamondsInFlight, 0);
    EXPECT_FALSE(diamond->gameObject()->activeSelf()) << "back in the pool";
}

TEST_F(GiftBoxTest, StripedItemsOfThePicksColoursFlyOntoThePicksAndTakeTheirPlaces) {
    struct Case {
        const char* name;
        int candidates;
        int released;
    };
    const Case cases[] = {
        {"two candidates far apart: both taken", 2, 2},
        {"one candidate: one striped item", 1, 1},
        {"none: the box still opens", 0, 0},
    };
    // About 6.1 units apart, well over the two units below which the picks would be drawn again.
    const engine::Vector2 spots[] = {{-3.0f, 1.0f}, {3.0f, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevel();
        std::vector<game::IColorableComponent*> targets;
        // Colours 1 and 2 differ, so the colour check further down would notice a striped item
        // that landed on the wrong pick.
        for (int i = 0; i < c.candidates; ++i) targets.push_back(FieldItem(spots[i], i + 1));
        // The threshold is static and carries over between cases. It is set far above the field
        // each time, so that lowering it to the pick at y = 1 shows up as a change.
        game::ItemPhysicsManger::LowerDinamicTreshold = {0.0f, 900.0f};
        GiftBox* box = MakeBox(1);
        int callbacks = 0;
        box->Hit({0.0f, 6.0f}, [&callbacks] { ++callbacks; });
        EXPECT_EQ(callbacks, 1);

        const std::vector<engine::GameObject*> striped = Handed(GiftBox::kStripedTag);
        ASSERT_EQ(static_cast<int>(striped.size()), c.released);
        if (c.released == 2) {
            EXPECT_EQ(game::ItemPhysicsManger::LowerDinamicTreshold, (engine::Vector2{0.0f, 1.0f}))
                << "lowered to the lower pick";
        }

        Run(1.9f);
        for (engine::GameObject* item : striped) {
            const engine::Vector2 landed{item->transform()->position().x, item->transform()->position().y};
            // The picks are matched by position, since the order of the striped items is not
            // fixed. With the spots this far apart, a radius of 0.5 can match one pick at most.
            const auto it = std::find_if(targets.begin(), targets.end(), [&](game::IColorableComponent* t) {
                return engine::Vector2::Distance(At(*t), landed) < 0.5f;
            });
            ASSERT_NE(it, targets.end()) << "each striped item lands on a pick";
            EXPECT_EQ(item->GetComponent<game::IColorableComponent>()->color, (*it)->color) << "in the pick's colour";
            EXPECT_FALSE((*it)->gameObject()->activeSelf()) << "the pick made room";
        }
    }
}

TEST_F(GiftBoxTest, ItemsBeingDestroyedJustPooledOrWithoutAnItemPartAreNoCandidates) {
    StartLevel();
    game::IColorableComponent* plain = FieldItem({-2.0f, 1.0f});
    // Each of these two items differs from the plain one by a single flag besides its place, so
    // the flag is what rules it out.
    FieldItem({0.0f, 1.0f})->GetComponent<game::IDestroyableComponent>()->destroyed = true;
    FieldItem({2.0f, 1.0f})->GetComponent<game::IPoolableComponent>()->justPooled = true;
    engine::GameObject* bare = engine::GameObject::Create("Colour only");
    bare->SetLayer(game::GameLayers::kItem);
    bare->transform()->SetPosition({3.0f, 3.0f, 0.0f});
    // The layer and the circle are those of an ordinary item, but the object has neither of the
    // components whose flags are set above.
    bare->AddComponent<engine::CircleCollider2D>()->radius = 0.5f;
    bare->AddComponent<game::IColorableComponent>()->RandomColorOnAwake = false;
    Step();
    EXPECT_EQ(GiftBox::FindCandidates({0.0f, 4.0f}), (GiftBox::Candidates{plain}));
}

TEST_F(GiftBoxTest, PicksCloserThanTwoUnitsArePickedOnceMoreAndTheSecondPickStands) {
    StartLevel();
    game::IColorableComponent* a = FieldItem({0.0f, 1.0f});
    game::IColorableComponent* b = FieldItem({1.5f, 1.0f});  // 1.5 from a
    game::IColorableComponent* c = FieldItem({-4.0f, 1.0f});
    game::IColorableComponent* d = FieldItem({-2.5f, 1.0f});  // 1.5 from c
    game::IColorableComponent* e = FieldItem({2.0f, 1.0f});   // 2 from a
    using Order = GiftBox::Candidates;
    struct Case {
        const char* name;
        // The orders the scripted shuffle returns, one per call. A case must list as many as
        // PickTargets may ask for, which is two.
        std::vector<Order> shuffles;
        Order expected;
        int shufflesUsed;
    };
    // The first two entries of an order are the picks. In the second case a and b are 1.5 apart,
    // so the next order is drawn and gives c and a, 4 apart. In the third, d and c are again 1.5
    // apart but are kept, as there is no third draw. The last case puts a and e exactly 2 apart,
    // which fixes the limit as strictly less than two.
    const Case cases[] = {
        {"far apart: the first pick", {{a, c, b, d}, {b, d, a, c}}, {a, c}, 1},
        {"1.5 apart: picked again", {{a, b, c, d}, {c, a, b, d}}, {c, a}, 2},
        {"as close again: the second pick stands", {{a, b, c, d}, {d, c, a, b}}, {d, c}, 2},
        {"exactly two units apart: far enough", {{a, e, b, c, d}, {c, a}}, {a, e}, 1},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        int used = 0;
        // Ignores the candidates it is given and plays back the script, so the outcome depends on
        // the distance rule alone. The counter shows how many draws were made.
        const GiftBox::Shuffle scripted = [&](Order) { return cs.shuffles[static_cast<size_t>(used++)]; };
        EXPECT_EQ(GiftBox::PickTargets({a, b, c, d, e}, 2, scripted), cs.expected);
        EXPECT_EQ(used, cs.shufflesUsed);
    }
}

TEST_F(GiftBoxTest, TheRandomOrderIsAShuffleOfTheCandidatesThatFollowsTheSeed) {
    StartLevel();
    GiftBox::Candidates items;
    for (int i = 0; i < 6; ++i) items.push_back(FieldItem({static_cast<float>(i) - 3.0f, 1.0f}));
    engine::Random::InitState(7);
    const GiftBox::Candidates first = GiftBox::RandomOrder(items);
    // Seeded again because the first shuffle has already used up numbers from the shared
    // generator; without this the second order would continue the sequence instead of repeating
    // it.
    engine::Random::InitState(7);
    EXPECT_EQ(GiftBox::RandomOrder(items), first) << "one seed, one order";
    GiftBox::Candidates sorted = first;
    // Sorting both lists by pointer removes the order, so a lost or doubled candidate would show
    // up as a difference.
    std::sort(sorted.begin(), sorted.end());
    GiftBox::Candidates expected = items;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected) << "every candidate once";
}

}  // namespace
