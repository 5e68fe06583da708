/*
 * Checks the spiral bomb's blast: what sets it off, which items it takes and how two bombs in
 * reach of each other behave. The tests place pieces at measured distances from kBomb, hit one of
 * them and read the hit log, the destroyed flags, the counter and the active ring waves. No frames
 * are stepped after the hit, so the whole chain of destruction must finish inside that one call.
 */
#include "game/specials/spiral_bomb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/core/level_manager.h"
#include "game/specials/striped.h"
#include "tests/game/specials/bombs_scene.h"

namespace {

using bombs_test::HitsOf;
using engine::Vector2;

class SpiralBombTest : public bombs_test::BombsScene {
protected:
    static constexpr Vector2 kBomb{0.0f, 3.0f};

    void SetUp() override {
        BombsScene::SetUp();
        StartLevel();
    }

    // A striped item: the game's Striped behaviour, and a HitLog after it that tells whether
    // the hit reached the item's behaviours.
    static engine::GameObject* StripedItem(const std::string& name, Vector2 at) {
        // The log is labelled with the object's name, which is what HitsOf looks up.
        return Piece(name, at, [](engine::GameObject& o) {
            Colour(o, kRed);
            Look(o, true);
            o.AddComponent<game::Striped>();
            o.AddComponent<bombs_test::HitLog>()->label = o.name();
            o.AddComponent<game::IDestroyableComponent>();
            o.AddComponent<game::IPoolableComponent>();
        });
    }
    // Counts active copies only, so it has to be read before a wave can end and go back to the
    // pool.
    static size_t WavesShown() { return Handed("explosion_wave").size(); }
};

TEST_F(SpiralBombTest, GoesOffWhenAChainItemBesideItOrALineHitsItAndSparesMulticolourItems) {
    struct Case {
        const char* what;
        std::function<void(engine::GameObject& chainItem, game::SpiralBomb& bomb)> hit;
    };
    // The first case reaches the bomb through its neighbour, the second hits the bomb itself. The
    // chain item lies within the blast both times and must be logged once in each: in the first
    // case it is already destroyed when the bomb goes off.
    const Case cases[] = {
        {"a chain item beside it is destroyed", [](engine::GameObject& chainItem, game::SpiralBomb&) {
             HitAtItsPlace(chainItem);
         }},
        {"a striped line reaches it", [](engine::GameObject&, game::SpiralBomb& bomb) { HitAtItsPlace(bomb); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartLevel();
        bombs_test::Hits().clear();
        game::SpiralBomb* bomb = Bomb("Bomb", kBomb);
        engine::GameObject* chainItem = Coloured("Chain item", kBomb + Vector2{0, -0.9f}, kBlue);
        Coloured("Neighbour", kBomb + Vector2{0.9f, 0}, kBlue);
        game::Multicolor* multicolour = Multicolour("Multicolour", kBomb + Vector2{-0.9f, 0});
        StripedItem("Striped", kBomb + Vector2{0, 0.9f});
        Coloured("Far", kBomb + Vector2{2.5f, 0}, kBlue);

        c.hit(*chainItem, *bomb);

        EXPECT_TRUE(Destroyable(*bomb).destroyed) << "the bomb goes at once";
        EXPECT_EQ(HitsOf("Chain item"), 1);
        EXPECT_EQ(HitsOf("Neighbour"), 1);
        EXPECT_EQ(HitsOf("Striped"), 1) << "the striped item is hit, which sets off its own lines";
        EXPECT_EQ(HitsOf("Far"), 0);
        EXPECT_EQ(HitsOf("Multicolour"), 0);
        EXPECT_FALSE(Destroyable(*multicolour).destroyed) << "a multicolour item survives the blast";
        EXPECT_TRUE(multicolour->gameObject()->activeSelf());
        EXPECT_EQ(WavesShown(), 1u) << "one ring wave through the items around";
        EXPECT_EQ(Controller().counters.spiralBomb, 1);
    }
}

// The pieces at 1.4 and 1.6 straddle the edge of the one-unit blast as long as their radius lies
// between 0.4 and 0.6.
TEST_F(SpiralBombTest, TheBlastTakesWhatLiesWithinOneUnitOfTheBombOnlyOnceEachAndNeverTheBomb) {
    game::SpiralBomb* bomb = Bomb("Bomb", kBomb);
    Coloured("Touching", kBomb + Vector2{1.4f, 0}, kBlue);   // its circle reaches into the blast
    Coloured("Beyond", kBomb + Vector2{1.6f, 0}, kBlue);     // its circle stays outside
    engine::GameObject* twoCircles = Coloured("Two circles", kBomb + Vector2{0, 0.8f}, kBlue);
    // A second collider on the same object, so an overlap query can report the item twice while
    // the result may name it once.
    twoCircles->AddComponent<engine::CircleCollider2D>()->radius = 0.3f;
    Multicolour("Multicolour", kBomb + Vector2{-0.8f, 0});

    std::vector<std::string> names;
    // The argument's type picks the overload: a Vector3 gives the highlight parts, a Vector2 the
    // colour parts.
    for (game::IHighlightableComponent* item : bomb->GetDestroyItems(engine::Vector3{kBomb.x, kBomb.y, 0}))
        names.push_back(item->gameObject()->name());
    // Sorted because the order in which the items are found is not part of what is checked.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Touching", "Two circles"}));
    EXPECT_EQ(bomb->GetDestroyItems(kBomb).size(), 2u) << "the colour parts of the same items";
}

TEST_F(SpiralBombTest, TwoTouchingBombsSetEachOtherOffAndEachGoesOnce) {
    game::SpiralBomb* first = Bomb("First", kBomb);
    game::SpiralBomb* second = Bomb("Second", kBomb + Vector2{0.8f, 0});
    Coloured("By the first", kBomb + Vector2{-0.9f, 0}, kBlue);
    Coloured("By the second", kBomb + Vector2{1.6f, 0}, kBlue);

    HitAtItsPlace(*first);

    EXPECT_TRUE(Destroyable(*first).destroyed) << "the first still finishes its own destruction";
    EXPECT_TRUE(Destroyable(*second).destroyed);
    EXPECT_EQ(HitsOf("By the first"), 1);
    EXPECT_EQ(HitsOf("By the second"), 1);
    EXPECT_EQ(Controller().counters.spiralBomb, 2) << "each bomb went off once";
    EXPECT_EQ(WavesShown(), 2u);
}

}  // namespace
