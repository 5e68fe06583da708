/*
 * Checks which neighbours GetNearMatches returns: how far a search reaches for a given tag, which
 * colours match, and how often and in what order objects are listed. The tests place coloured
 * objects with Make, ask one of them for its matches and compare the names or the number found.
 */
#include "game/items/i_colorable_component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "game/items/item_type.h"
#include "game/items/register_item_types.h"
#include "game/playfield/game_layers.h"
#include "tests/support/engine_fixture.h"

namespace {

using game::IColorableComponent;

class TouchingRuleTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        game::RegisterItemTypes();
    }

    // A coloured object with a circle of radius 0.5 at `at`.
    IColorableComponent* Make(const std::string& name, engine::Vector2 at, int color, const std::string& tag = "Item",
                              int layer = game::GameLayers::kItem) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->SetTag(tag);
        o->SetLayer(layer);
        o->transform()->SetPosition(at);
        o->AddComponent<engine::CircleCollider2D>()->radius = 0.5f;
        auto* colour = o->AddComponent<IColorableComponent>();
        // A random colour would make the matches differ from run to run, so the colour is fixed by
        // hand.
        colour->RandomColorOnAwake = false;
        colour->color = color;
        return colour;
    }

    static std::vector<std::string> Names(const std::vector<IColorableComponent*>& found) {
        std::vector<std::string> names;
        for (IColorableComponent* c : found) names.push_back(c->gameObject()->name());
        return names;
    }
};

TEST_F(TouchingRuleTest, ANeighbourTouchesWhenItsColliderReachesIntoTheSearchCircle) {
    struct Case {
        const char* tag;
        float distance;  // between the centres; the neighbour's circle has radius 0.5
        bool touches;
    };
    // Taking the neighbour's 0.5 off each distance brackets the search radius. An Item reaches
    // 1.65 - 0.5 = 1.15 but not 1.25; a nested one reaches 1.45 but not 1.55; potion_small does
    // not reach 1.45.
    const Case cases[] = {
        {"Item", 1.65f, true},       {"Item", 1.75f, false},      {"nested", 1.95f, true},
        {"nested", 2.05f, false},    {"nested_big", 1.95f, true}, {"potion", 1.95f, true},
        {"potion_small", 1.95f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " at " + std::to_string(c.distance));
        // Without a fresh runtime the previous case's neighbour would still stand near the origin
        // and could be found again.
        engine::Runtime::Get().Reset();
        IColorableComponent* searching = Make("Searching", {0, 0}, 2, c.tag);
        Make("Neighbour", {c.distance, 0}, 2);
        EXPECT_EQ(Names(searching->GetNearMatches()), c.touches ? std::vector<std::string>{"Neighbour"}
                                                                : std::vector<std::string>{});
    }
}

TEST_F(TouchingRuleTest, TheLargerReachOfNestedBoxesIsNotMutual) {
    // The item's near edge is 1.9 - 0.5 = 1.4 away: inside the reach of a nested object, beyond
    // that of an Item. Each side searches with its own radius, so the box finds the item but not
    // the other way round.
    IColorableComponent* box = Make("Box", {0, 0}, 1, "nested");
    IColorableComponent* item = Make("Item", {1.9f, 0}, 1);
    EXPECT_EQ(Names(box->GetNearMatches()), std::vector<std::string>{"Item"});
    EXPECT_TRUE(item->GetNearMatches().empty());
}

TEST_F(TouchingRuleTest, ColoursMatchWhenEqualOrWhenTheNeighbourHasNone) {
    struct Case {
        int searching;
        int neighbour;
        bool matches;
    };
    // The rule is one-sided: a neighbour without colour suits any searcher here, while a searcher
    // without colour accepts only neighbours that have none either.
    const Case cases[] = {
        {2, 2, true},
        {2, 3, false},
        {2, game::kNoColor, true},
        {game::kNoColor, 2, false},
        {game::kNoColor, game::kNoColor, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.searching) + " next to " + std::to_string(c.neighbour));
        engine::Runtime::Get().Reset();
        IColorableComponent* searching = Make("Searching", {0, 0}, c.searching);
        Make("Neighbour", {1, 0}, c.neighbour);
        EXPECT_EQ(searching->GetNearMatches().size(), c.matches ? 1u : 0u);
    }
}

TEST_F(TouchingRuleTest, EachNeighbourComesOnceInTheOrderFoundFromEveryLayer) {
    IColorableComponent* searching = Make("Searching", {0, 0}, 4);
    Make("First", {1, 0}, 4);
    IColorableComponent* twice = Make("Twice", {0, 1}, 4, "Item", 2);  // "Ignore Raycast"
    twice->gameObject()->AddComponent<engine::BoxCollider2D>();
    // Stays at the default position, so its collider overlaps the searcher and only the lack of a
    // colour component keeps it out.
    engine::GameObject* plain = engine::GameObject::Create("NoColour");
    plain->AddComponent<engine::CircleCollider2D>();
    Make("Last", {-1, 0}, 4);
    EXPECT_EQ(Names(searching->GetNearMatches()), (std::vector<std::string>{"First", "Twice", "Last"}))
        << "its own object, an object without colour and a second collider add nothing";
}

}  // namespace
