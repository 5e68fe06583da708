/*
 * Checks how generators described in a level layout are validated and turned into live scene
 * objects. A table spoils a sound generator in one respect at a time and compares the path of the
 * first error. The fixture's tests parse a layout from text, apply it to a small scene
 * description, build the scene and look up the objects that came out. The order matters, because
 * the layout changes the description and the objects come from the build. The level direction is
 * static state that outlives a scene, so the fixture resets it around each test.
 */
#include "game/playfield/placed_generator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprite_shape_controller.h"
#include "engine/serial/field_io.h"
#include "engine/serial/object_template.h"
#include "engine/serial/scene_description.h"
#include "engine/ui/rect_transform.h"
#include "game/items/generator_items.h"
#include "game/items/item_physics_manger.h"
#include "game/items/register_item_types.h"
#include "game/playfield/camera_2d_follow.h"
#include "game/playfield/level_direction.h"
#include "game/playfield/level_layout.h"
#include "game/playfield/register_playfield_types.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::Vector2;
using game::PlacedGenerator;

// A box 10 wide and 10 tall standing on the origin, as a layout gives it (not closed).
const std::vector<Vector2> kBox{{-5, 0}, {5, 0}, {5, 10}, {-5, 10}};

// Sound inside kBox: the drop row is 1 below the top, and spawn is an offset from position, so the
// spawn point is (1, 9). The table's cases each change a copy of this, so a value that is refused
// here makes them report the wrong path.
PlacedGenerator Good() {
    PlacedGenerator g;
    g.position = {0, 9};
    g.size = {10, 10};
    g.spawn = {1, 0};
    return g;
}

TEST(PlacedGenerator, RefusesAGeneratorThatWouldDropItemsIntoAWallOrOutsideTheLevel) {
    struct Case {
        const char* name;
        std::function<void(PlacedGenerator&)> change;
        const char* path;  // "" for no error
    };
    // The paths are relative to the generator; the loop puts the generator's own path in front
    // before comparing.
    const Case cases[] = {
        {"a sound generator", [](PlacedGenerator&) {}, ""},
        {"the drop row above the level",
         [](PlacedGenerator& g) {
             g.position = {0, 11};
         },
         "/position"},
        {"the drop row in the top wall",
         [](PlacedGenerator& g) {
             // Still inside the outline, but only 0.3 below its top at y 10, so lying inside the
             // box is not enough.
             g.position = {0, 9.7f};
         },
         "/position"},
        {"the spawn point in a side wall",
         [](PlacedGenerator& g) {
             // Position x is 0, so the spawn point lands at x 4.8, only 0.2 from the wall at x 5.
             g.spawn = {4.8f, 0};
         },
         "/spawn"},
        {"a width the generator would cut",
         [](PlacedGenerator& g) {
             g.size = {7.5f, 10};
         },
         "/size"},
        {"no height",
         [](PlacedGenerator& g) {
             g.size = {6, 0};
         },
         "/size"},
        {"a trigger option without a trigger", [](PlacedGenerator& g) { g.settings.isUsingNotGenerateTrigger = true; },
         "/triggerRadius"},
        {"a trigger outside the rectangle",
         [](PlacedGenerator& g) {
             // The option and a radius are both set, so that the missing radius of the case above
             // is not what gets reported. The trigger is an offset too: 9 + 2 puts its centre at y
             // 11, above the box.
             g.settings.isUsingNotGenerateTrigger = true;
             g.triggerRadius = 1;
             g.trigger = {0, 2};
         },
         "/trigger"},
        {"no time between items", [](PlacedGenerator& g) { g.settings.spawnSpeed = 0; }, "/settings/spawnSpeed"},
        {"a negative cap", [](PlacedGenerator& g) { g.settings.maxItemVisisbles = -1; }, "/settings/maxItemVisisbles"},
        {"more than the whole request", [](PlacedGenerator& g) { g.settings.fracAmount = 1.5f; },
         "/settings/fracAmount"},
        {"a chance above 1", [](PlacedGenerator& g) { g.settings.ratioGetFlowers = 2; }, "/settings/ratioGetFlowers"},
        {"fixed limits the wrong way round",
         [](PlacedGenerator& g) {
             // x_limit keeps the left limit in x and the right one in y, so 2 and -2 leave no span
             // between them.
             g.settings.isFixedXLimit = true;
             g.settings.x_limit = {2, -2};
         },
         "/settings/x_limit"},
        {"a diamond, which the pool cannot make",
         [](PlacedGenerator& g) {
             // 3 is accepted and 80 is not, so the path ends in 1, the zero-based index of the
             // second entry.
             g.settings.definedColors = {3, 80};
         },
         "/settings/definedColors/1"},
        {"a code whose kind is no item kind at all",
         [](PlacedGenerator& g) {
             g.settings.limitedGenTypes = {{102, 0}, {910, 0}};
         },
         "/settings/limitedGenTypes/1/itemTypeInt"},
        {"a colour no item has",
         [](PlacedGenerator& g) {
             g.settings.limitedGenTypes = {{7, 0}};
         },
         "/settings/limitedGenTypes/0/itemTypeInt"},
        {"the multicolour item whatever its colour digit",
         [](PlacedGenerator& g) {
             g.settings.definedColors = {57, 102, 403};
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so no change carries over into the next one.
        PlacedGenerator g = Good();
        c.change(g);
        const auto errors = game::CheckPlacedGenerator(g, kBox, "level9.json", "/fields/generators/0");
        if (std::string(c.path).empty()) {
            // The message after << is evaluated only when the expectation fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(errors.empty()) << errors.front().ToString();
            continue;
        }
        // Ends the test here, since front() below needs at least one error. Only the first error
        // is compared, so the order in which errors are reported matters to these cases.
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.front().file, "level9.json");
        EXPECT_EQ(errors.front().path, std::string("/fields/generators/0") + c.path) << errors.front().ToString();
    }
}

// Runs each test with a physics world and the item and playfield types registered, and supplies
// the two inputs of ApplyLevelLayout: a bare scene to fill and a layout read from text.
class LayoutGeneratorTest : public testing_support::EngineTestWith<engine::PhysicsWorld> {
protected:
    void SetUp() override {
        EngineTestWith::SetUp();
        game::RegisterItemTypes();
        game::RegisterPlayfieldTypes();
        // The scene text refers to component types by name, so the engine types are brought in
        // here, before a test builds a scene.
        engine::ComponentTypeOf<engine::RectTransform>();
        engine::ComponentTypeOf<engine::SpriteRenderer>();
        engine::ComponentTypeOf<engine::SpriteShapeController>();
        // Set again in TearDown: a test that builds an upward level leaves -1 behind, which would
        // otherwise reach whichever test runs next.
        game::Camera2DFollow::direction = 1.0f;
    }
    void TearDown() override {
        EngineTestWith::TearDown();
        game::Camera2DFollow::direction = 1.0f;
    }

    // The parts of the shared level scene a layout fills.
    static engine::SceneDescription BaseScene() {
        // The tests look objects up by these names, such as "Level" and "Generators/Generator 1",
        // so renaming one here breaks the lookups.
        return engine::SceneDescription("scenes/level.json", nlohmann::json::parse(R"({"objects": [
            {"name": "Main Camera", "children": [{"name": "Background", "components": [{"type": "SpriteRenderer"}]}]},
            {"name": "Level", "layer": "Border",
             "components": [{"type": "SpriteShapeController"}, {"type": "EdgeCollider2D"}]},
            {"name": "Items", "children": []},
            {"name": "Generators", "children": []}]})"));
    }
    static game::LevelLayout Layout(const char* fields) {
        auto layout = engine::ReadRecord<game::LevelLayout>(nlohmann::json::parse(fields));
        // An ASSERT cannot be used in a function that returns a value, so a layout that fails to
        // parse is recorded as a failure and an empty layout goes back to the caller.
        EXPECT_TRUE(layout.ok()) << layout.error().ToString();
        return layout.ok() ? layout.value() : game::LevelLayout{};
    }
};

TEST_F(LayoutGeneratorTest, ALayoutsGeneratorsBecomeLiveGeneratorsWithTheirSettingsSpawnPointAndTrigger) {
    const game::LevelLayout layout = Layout(R"({
        "outline": [[-5, 0], [5, 0], [5, 10], [-5, 10]],
        "generators": [
            {"position": [0, 9], "size": [10, 10], "spawn": [2, -1], "trigger": [0, -7], "triggerRadius": 1.5,
             "settings": {"isUsingNotGenerateTrigger": true, "maxItemVisisbles": 30, "definedColors": [1, 2],
                          "limitedGenTypes": [{"itemTypeInt": 4, "percent": 50}]}},
            {"position": [-2, 5], "size": [4, 5]}]})");
    engine::SceneDescription scene = BaseScene();
    ASSERT_TRUE(game::ApplyLevelLayout(layout, "Levels/layouts/level9.json", scene).ok());
    ASSERT_TRUE(scene.Build().ok());

    // Names count from 1 in the order of the layout's list, while error paths count from 0.
    engine::GameObject* first = engine::Runtime::Get().Find("Generators/Generator 1");
    engine::GameObject* second = engine::Runtime::Get().Find("Generators/Generator 2");
    ASSERT_TRUE(first && second);
    auto* generator = first->GetComponent<game::GeneratorItems>();
    ASSERT_NE(generator, nullptr);
    EXPECT_EQ(generator->maxItemVisisbles, 30);
    EXPECT_EQ(generator->definedColors, (std::vector<int>{1, 2}));
    ASSERT_EQ(generator->limitedGenTypes.size(), 1u);
    EXPECT_EQ(generator->limitedGenTypes[0].itemTypeInt, 4);
    EXPECT_TRUE(generator->isUsingNotGenerateTrigger);
    EXPECT_FLOAT_EQ(generator->spawnSpeed, 0.2f) << "what the layout leaves out keeps the component's default";
    // Down to the size's height below the drop row, and a headroom above it.
    EXPECT_EQ(generator->worldRect, engine::Rect(-5, -1, 10, 10 + PlacedGenerator::kHeadroom));
    // The offset (2, -1) added to the position (0, 9).
    EXPECT_EQ(generator->SpawnPoint(), (Vector2{2, 8}));
    // The rectangle reaches the walls at x -5 and 5, yet the limits stop 0.5 short of each.
    EXPECT_NEAR(generator->x_limit.x, -4.5f, 1e-4f) << "measured against the level's walls";
    EXPECT_NEAR(generator->x_limit.y, 4.5f, 1e-4f);

    // The trigger is a child object found by name. Its offset (0, -7) from the position (0, 9)
    // puts the centre at (0, 2), so with radius 1.5 the two probes at x 1.4 and 1.6 fall on either
    // side of its edge.
    engine::Transform* trigger = first->transform()->Find(game::GeneratorItems::kTriggerName);
    ASSERT_NE(trigger, nullptr);
    auto* circle = trigger->gameObject()->GetComponent<engine::CircleCollider2D>();
    ASSERT_NE(circle, nullptr);
    EXPECT_TRUE(circle->isTrigger) << "items fall through the trigger";
    EXPECT_TRUE(circle->OverlapPoint({1.4f, 2}));
    EXPECT_FALSE(circle->OverlapPoint({1.6f, 2})) << "a circle of radius 1.5 around (0, 2)";

    // The position is the middle of the top row: x runs 2 to each side of -2, from -4 to 0, and
    // the bottom is 5 - 5 = 0.
    EXPECT_EQ(second->GetComponent<game::GeneratorItems>()->worldRect,
              engine::Rect(-4, 0, 4, 5 + PlacedGenerator::kHeadroom));
    // The second generator gives no trigger settings, so no child is made for it.
    EXPECT_EQ(second->transform()->Find(game::GeneratorItems::kTriggerName), nullptr);
}

// The generator tops its rectangle up to the cap by counting the items inside it. A new item
// starts on the drop row and, dropped onto one dropped just before, is pushed up off it: the
// count must still hold both, or the next top-up drops one item too many.
TEST_F(LayoutGeneratorTest, AGeneratorCountsTheItemsOnAndJustAboveItsDropRow) {
    const game::LevelLayout layout = Layout(R"({
        "outline": [[-5, 0], [5, 0], [5, 10], [-5, 10]],
        "generators": [{"position": [0, 8], "size": [10, 8]}]})");
    engine::SceneDescription scene = BaseScene();
    ASSERT_TRUE(game::ApplyLevelLayout(layout, "Levels/layouts/level9.json", scene).ok());
    ASSERT_TRUE(scene.Build().ok());
    auto* generator = engine::Runtime::Get().Find("Generators/Generator 1")->GetComponent<game::GeneratorItems>();
    ASSERT_NE(generator, nullptr);
    // The rectangle starts at y 0 and its drop row is at y 8. The first item sits on that row, the
    // second 0.5 above it, where only the headroom can take it in, and the third well inside.
    for (const Vector2 at : {Vector2{0, 8}, Vector2{1, 8.5f}, Vector2{-2, 3}}) {
        engine::GameObject* item = engine::GameObject::Create("Item");
        item->transform()->SetPosition(at);
        item->AddComponent<game::ItemPhysicsManger>();
    }
    EXPECT_EQ(generator->GetItemPhysicsObjects().size(), 3u);
}

TEST_F(LayoutGeneratorTest, ALevelPlayedUpwardsSaysSoThroughItsOutlinesObject) {
    struct Case {
        float direction;
        bool loads;
        float expected;
    };
    // Only 1 and -1 load. The refused case leaves the loop before its last value is compared.
    const Case cases[] = {{1, true, 1}, {-1, true, -1}, {0.5f, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        // Clears the objects of the previous case, so that Find("Level") below cannot return an
        // old one. The static direction is put back separately on the next line.
        engine::Runtime::Get().Reset();
        game::Camera2DFollow::direction = 1.0f;
        game::LevelLayout layout = Layout(R"({"outline": [[-5, 0], [5, 0], [5, 10], [-5, 10]]})");
        layout.direction = c.direction;
        engine::SceneDescription scene = BaseScene();
        const engine::Status applied = game::ApplyLevelLayout(layout, "Levels/layouts/level9.json", scene);
        ASSERT_EQ(applied.ok(), c.loads);
        if (!c.loads) {
            EXPECT_EQ(applied.error().path, "/fields/direction");
            continue;
        }
        ASSERT_TRUE(scene.Build().ok());
        EXPECT_EQ(game::Camera2DFollow::direction, c.expected);
        // Only the upward level carries the component; a level with direction 1 relies on the
        // value already being 1.
        EXPECT_EQ(engine::Runtime::Get().Find("Level")->GetComponent<game::LevelDirection>() != nullptr,
                  c.direction < 0);
    }
}

TEST_F(LayoutGeneratorTest, AGeneratorErrorNamesTheLayoutFileAndTheGenerator) {
    // The first generator is sound with its other fields left at their defaults. The second has
    // its drop row at y 12, above the top at y 10, so the error must carry index 1.
    const game::LevelLayout layout = Layout(R"({
        "outline": [[-5, 0], [5, 0], [5, 10], [-5, 10]],
        "generators": [{"position": [0, 9]}, {"position": [0, 12]}]})");
    engine::SceneDescription scene = BaseScene();
    const engine::Status applied = game::ApplyLevelLayout(layout, "Levels/layouts/level9.json", scene);
    // error() is read below, so the test stops here if the layout was accepted.
    ASSERT_FALSE(applied.ok());
    EXPECT_EQ(applied.error().file, "Levels/layouts/level9.json");
    EXPECT_EQ(applied.error().path, "/fields/generators/1/position");
}

}  // namespace
