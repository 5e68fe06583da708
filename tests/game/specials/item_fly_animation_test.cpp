/*
 * Checks how a pooled striped item flies to a field item, lands on it and becomes an ordinary
 * falling piece again. Each test starts the level first, because the pool that Flyer draws from is
 * part of that scene. FlyTo then puts the flight in the shared listFlyActive and the frames
 * stepped afterwards carry it along, so the tests watch the body, the sprite layer, the scale and
 * that list from outside. A target that goes inactive is the sign of a landing.
 */
#include "game/specials/item_fly_animation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/specials/diamond.h"
#include "tests/game/specials/specials_scene.h"

namespace {

using game::ItemFlyAnimation;
using specials_test::SpecialsScene;

class ItemFlyAnimationTest : public SpecialsScene {
protected:
    // A pooled striped item at `at`, a little smaller than its template, with its flight part.
    ItemFlyAnimation* Flyer(engine::Vector2 at) {
        const game::PooledObject object = game::ObjectPooler::Instance->GetPooledObject("striped");
        EXPECT_TRUE(object);
        object->GetComponent<game::IPoolableComponent>()->SetupFromPool(at);
        // Set before FlyTo, so this is the size the flight has to give back. The two factors
        // differ, so restoring one number on both axes would fail the final comparison.
        object->transform()->SetLocalScale({0.8f, 0.7f, 1.0f});
        return object->AddComponent<ItemFlyAnimation>();
    }
    // The list holds references, so the part is looked for by address; an entry whose object is
    // gone cannot match a living flight.
    static bool Listed(const ItemFlyAnimation* flight) {
        const auto& list = ItemFlyAnimation::listFlyActive;
        return std::any_of(list.begin(), list.end(), [flight](const auto& r) { return r.get() == flight; });
    }
};

TEST_F(ItemFlyAnimationTest, TheFlightGoesOutOfTheSimulationLandsKinematicRejoinsHalfwayAndEndsDynamic) {
    StartLevel();
    game::IColorableComponent* target = FieldItem({2.0f, 1.0f}, 3);
    ItemFlyAnimation* flight = Flyer({-2.0f, 6.0f});
    auto* body = flight->GetComponent<engine::Rigidbody2D>();
    auto* renderer = flight->GetComponentInChildren<engine::SpriteRenderer>();

    flight->FlyTo(target, 0);
    const float start = engine::Time::time();
    EXPECT_FALSE(body->simulated);
    EXPECT_EQ(renderer->sortingLayerName, "Item3");
    EXPECT_TRUE(Listed(flight));

    // When each change is first seen, in seconds after the start.
    float landed = -1, released = -1, dynamic = -1;
    float largest = 0;
    // The frames must cover 0.8 s of flight and 1 s of shrinking. A stage that is not seen keeps
    // its time at -1, and the distance checks after the loop then fail.
    for (int frame = 0; frame < 130; ++frame) {
        Step();
        const float t = engine::Time::time() - start;
        largest = std::max(largest, flight->transform()->localScale().x);
        // The landing switches the target off, which dates it to the frame. The body must still be
        // out of the simulation here, since it rejoins half a second later.
        if (landed < 0 && !target->gameObject()->activeSelf()) {
            landed = t;
            EXPECT_EQ(body->bodyType, engine::RigidbodyType2D::Kinematic);
            EXPECT_EQ(body->collisionDetectionMode, engine::CollisionDetectionMode2D::Continuous);
            EXPECT_FALSE(body->simulated);
            EXPECT_NEAR(At(*flight).x, 2.0f, 1e-3f);
            EXPECT_NEAR(At(*flight).y, 1.0f, 1e-3f);
        }
        if (released < 0 && body->simulated) {
            released = t;
            EXPECT_EQ(body->bodyType, engine::RigidbodyType2D::Kinematic) << "kinematic until the very end";
            EXPECT_EQ(renderer->sortingLayerName, "Item1") << "its own layer back";
        }
        // The landing is required first because the body type is not checked during the flight: a
        // body still dynamic from its template would otherwise be taken for the end of the shrink.
        if (dynamic < 0 && landed >= 0 && body->bodyType == engine::RigidbodyType2D::Dynamic) dynamic = t;
    }
    // A few frames of slack: the curve waits step at the end of a frame and their waiters
    // hear of their end at a later frame's routine step.
    const float slack = 3.5f * kFrame;
    EXPECT_NEAR(landed, 0.8f, slack);
    EXPECT_NEAR(released - landed, 0.5f, slack) << "halfway through the one-second shrink";
    EXPECT_NEAR(dynamic - landed, 1.0f, slack) << "at the end of the shrink";
    EXPECT_NEAR(largest, 1.6f, 0.01f) << "twice its size at the top of the flight";
    // Compared exactly, unlike the peak: a scale left at the last step of the curve, however near,
    // would fail.
    EXPECT_EQ(flight->transform()->localScale(), (engine::Vector3{0.8f, 0.7f, 1.0f})) << "exactly its own size";
    EXPECT_EQ(renderer->sortingLayerName, "Item1");
    EXPECT_EQ(renderer->sortingOrder, 4);
    EXPECT_EQ(body->collisionDetectionMode, engine::CollisionDetectionMode2D::Discrete);
    EXPECT_FALSE(Listed(flight));
}

TEST_F(ItemFlyAnimationTest, TheSecondOfTwoFlightsDrawsOnItsOwnLayer) {
    StartLevel();
    ItemFlyAnimation* flight = Flyer({-2.0f, 6.0f});
    flight->FlyTo(FieldItem({2.0f, 1.0f}), 1);
    EXPECT_EQ(flight->GetComponentInChildren<engine::SpriteRenderer>()->sortingLayerName, "Level2");
}

TEST_F(ItemFlyAnimationTest, TheLandingClearsWhateverTouchesTheSpotButNeitherItselfNorADiamond) {
    StartLevel();
    const engine::Vector2 spot{0.0f, 2.0f};
    game::IColorableComponent* target = FieldItem(spot);
    struct Neighbour {
        const char* name;
        float offset;  // to the right of the spot; field items have a radius of 0.5
        bool cleared;
        game::IColorableComponent* item = nullptr;
    };
    // With a radius of 0.5, the item at 0.85 has its edge 0.35 from the spot, inside the 0.4
    // circle, while the one at 0.95 has its edge at 0.45 and stays.
    Neighbour neighbours[] = {
        {"reaching into the 0.4 circle", 0.85f, true},
        {"just outside it", 0.95f, false},
        {"far off", 3.0f, false},
    };
    for (Neighbour& n : neighbours) n.item = FieldItem({spot.x + n.offset, spot.y - 0.01f});
    // A box diamond lying on the spot.
    const game::PooledObject diamond = game::ObjectPooler::Instance->GetPooledObject("diamond_midle");
    diamond->GetComponent<game::IPoolableComponent>()->SetupFromPool({spot.x - 0.5f, spot.y});
    // A static body does not fall, so the diamond is still on the spot when the flight lands.
    diamond->GetComponent<engine::Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);

    ItemFlyAnimation* flight = Flyer({-3.0f, 6.0f});
    flight->FlyTo(target, 0);
    Run(1.0f);
    EXPECT_FALSE(target->gameObject()->activeSelf());
    for (const Neighbour& n : neighbours) {
        SCOPED_TRACE(n.name);
        EXPECT_EQ(!n.item->gameObject()->activeSelf(), n.cleared);
    }
    EXPECT_TRUE(flight->gameObject()->activeSelf()) << "not cleared by its own landing";
    EXPECT_TRUE(diamond->activeSelf()) << "the level's goal is never swept off the field";
}

// The target goes inactive after FlyTo, and a newcomer takes its place. The landing must therefore
// use the point stored at the start and look for what lies there, not clear the item it was sent
// to.
TEST_F(ItemFlyAnimationTest, AFlightOntoAnItemThatWentMeanwhileLandsAtTheRecordedPointAndClearsWhatIsThere) {
    StartLevel();
    game::IColorableComponent* target = FieldItem({1.0f, 2.0f});
    ItemFlyAnimation* flight = Flyer({-3.0f, 6.0f});
    flight->FlyTo(target, 0);
    target->gameObject()->SetActive(false);
    game::IColorableComponent* newcomer = FieldItem({1.0f, 2.0f});
    Run(0.85f);
    EXPECT_NEAR(At(*flight).x, 1.0f, 1e-3f);
    EXPECT_NEAR(At(*flight).y, 2.0f, 1e-3f);
    EXPECT_FALSE(newcomer->gameObject()->activeSelf());
}

TEST_F(ItemFlyAnimationTest, AFlyingItemPutBackInThePoolLeavesTheListAndIsNoLongerMoved) {
    StartLevel();
    ItemFlyAnimation* flight = Flyer({-3.0f, 6.0f});
    flight->FlyTo(FieldItem({2.0f, 1.0f}), 0);
    Run(0.3f);
    // Switching the object off at 0.3 s, well before the landing at 0.8 s, is how it returns to
    // the pool. The position is read right after, so a routine still running would show as a
    // change over the next two seconds.
    flight->gameObject()->SetActive(false);
    EXPECT_FALSE(Listed(flight));
    const engine::Vector3 left = flight->transform()->position();
    Run(2.0f);
    EXPECT_EQ(flight->transform()->position(), left);
}

}  // namespace
