/*
 * Drives the item generator together with a real pool, level controller and physics walls. The
 * fixture writes templates and settings into a temporary content root, BuildLevel makes walls,
 * pool and controller from them, and Place adds generators afterwards, because they measure the
 * walls and draw from the pool. A test then asks for a run, steps frames and compares the active
 * pooled objects with destroyCounter, which falls by one for each item placed. The last tests add
 * a camera follower that chooses which generators refill after a move.
 */
#include "game/items/generator_items.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/serial/object_template.h"
#include "engine/serial/resources.h"
#include "engine/ui/rect_transform.h"
#include "game/core/level_manager.h"
#include "game/core/level_scriptable.h"
#include "game/items/i_colorable_component.h"
#include "game/items/i_poolable_component.h"
#include "game/items/item_physics_manger.h"
#include "game/items/object_pooler.h"
#include "game/items/register_item_types.h"
#include "game/playfield/camera_2d_follow.h"
#include "game/playfield/game_layers.h"
#include "game/playfield/level_settings.h"
#include "game/playfield/placed_generator.h"
#include "game/playfield/register_playfield_types.h"
#include "game/specials/diamond.h"
#include "game/specials/striped.h"
#include "tests/game/core/temp_content.h"
#include "tests/support/engine_fixture.h"

// What the generator counts by component name: a big nested box holds two diamonds. The
// camera follower's goal is the game's own diamond, which takes its component name.
namespace generator_test {
class NestedBig : public engine::Behaviour {};
}  // namespace generator_test

namespace {

using engine::GameObject;
using engine::Vector2;
using game::GeneratorItems;
using game::ItemType;
using game::PlacedGenerator;
using game::PooledObject;

// Every pooled kind the generator asks for, each a bare body with a colour and the parts
// the generator talks to.
constexpr const char* kTemplate = R"({"name": "%NAME%", "tag": "%TAG%", "layer": "Item", "components": [
    {"type": "Rigidbody2D"}, {"type": "CircleCollider2D"},
    {"type": "IColorableComponent", "fields": {"color": %COLOR%, "RandomColorOnAwake": %RANDOM%}},
    {"type": "ItemPhysicsManger"}, {"type": "IPoolableComponent"}%EXTRA%]})";

// One row fills the placeholders of kTemplate; its name also becomes the template's file name and
// its entry in the pool settings.
struct PooledKind {
    const char* name;
    const char* tag;
    int color;
    bool randomColor;
    // Spliced in after the last component of the JSON array, so a value that isn't empty has to
    // begin with a comma.
    const char* extra = "";  // more components
};
// The multicolour kind has colour -1 and no random colour, so it stays without one. The striped
// kind does not draw a colour either and keeps 0 until the generator sets it.
constexpr PooledKind kKinds[] = {
    {"Item", "Item", 0, true},        {"FlowerItem", "flower_item", 0, true},
    {"Nested", "nested", 0, true},    {"Multicolor", "multicolor", -1, false},
    {"Striped", "striped", 0, false, R"(, {"type": "Striped"})"},
};

std::string Replace(std::string text, const std::string& key, const std::string& value) {
    // The search starts again from the front after each replacement, so the value must not contain
    // the key, or the loop would not end.
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key)) text.replace(at, key.size(), value);
    return text;
}

// A box 10 wide and 10 tall standing on the origin.
std::vector<Vector2> Box() { return {{-5, 0}, {5, 0}, {5, 10}, {-5, 10}, {-5, 0}}; }

// A generator whose rectangle covers the box, dropping from one unit under its top.
PlacedGenerator BoxGenerator() {
    PlacedGenerator g;
    // The rectangle hangs below this point, so it spans y -1 to 9 and x -5 to 5, and items drop
    // from y 9.
    g.position = {0, 9};
    g.size = {10, 10};
    // The delay between two items. It is short, so a run of a few items ends well within the 30 or
    // 60 frames that the tests step.
    g.settings.spawnSpeed = 0.02f;
    return g;
}

class GeneratorTest : public testing_support::EngineTestWith<engine::PhysicsWorld> {
protected:
    void SetUp() override {
        // The engine has to be up before types are registered and its global settings are changed
        // below.
        EngineTestWith::SetUp();
        engine::Application::state().playing = true;
        // Component types have to be known by name before a template or a placed generator that
        // mentions them is instantiated.
        game::RegisterItemTypes();
        game::RegisterPlayfieldTypes();
        engine::ComponentTypeOf<engine::RectTransform>();
        std::string entries;
        for (const PooledKind& k : kKinds) {
            std::string text = Replace(kTemplate, "%NAME%", k.name);
            text = Replace(text, "%TAG%", k.tag);
            text = Replace(text, "%COLOR%", std::to_string(k.color));
            text = Replace(text, "%RANDOM%", k.randomColor ? "true" : "false");
            text = Replace(text, "%EXTRA%", k.extra);
            content_.Write(fmt::format("templates/{}.json", k.name), text);
            // Commas go between entries only, since JSON allows none after the last one.
            if (!entries.empty()) entries += ",";
            // Doubled braces are fmt's way of writing a single one. The pool starts with four of
            // each kind, so tests that place more rely on it growing.
            entries += fmt::format(R"({{"objectToPool": "templates/{}", "amountToPool": 4}})", k.name);
        }
        content_.Write("Settings/PoolSettings.json",
                       R"({"type": "PoolerScriptable", "fields": {"itemsToPool": [)" + entries + "]}}");
        content_.Write("Settings/GameSettingsScriptable.json", R"({"type": "GameSettingsScriptable", "fields": {}})");
        // The tests use the same relative names in different folders, so an asset cached by an
        // earlier test has to go before the root is changed.
        engine::Resources::ClearCache();
        engine::Resources::SetRoots({content_.root()});
        engine::InstallContentLoaders();
        engine::Physics2D::SetAutoSimulation(true);
        engine::Time::SetTimeScale(1.0f);
        // Several tests check random counts against bounds; a fixed seed keeps their outcome the
        // same from run to run.
        engine::Random::InitState(20240611);
        // Colours 0, 1 and 2.
        level_->ColorLimit = 3;
        // With nothing to collect, no run adds a nested box, so the tests that count items are not
        // disturbed.
        level_->Collect = 0;
    }
    void TearDown() override {
        // The engine goes down first, while the content root is still set; the process-wide values
        // are put back after it.
        EngineTestWith::TearDown();
        engine::Application::state().playing = false;
        engine::Resources::SetRoots({});
        engine::Resources::ClearCache();
        // A static value, which would otherwise carry over from a camera made in one test to the
        // next test.
        game::Camera2DFollow::direction = 1.0f;
    }

    // The level: its walls on the "Border" layer with its settings asset, the pool, and the
    // level controller in state Playing.
    void BuildLevel(std::vector<Vector2> walls = Box()) {
        // Without walls there is no outline object and therefore no level settings component
        // either.
        if (!walls.empty()) {
            GameObject* outline = GameObject::Create("Level");
            outline->SetLayer(game::GameLayers::kBorder);
            outline->AddComponent<engine::EdgeCollider2D>()->points = std::move(walls);
            outline->AddComponent<game::LevelSettings>();
            // Adding the component has set THIS, so the level asset can be attached through it.
            // The asset is shared with the fixture, and a test may still change it through level_.
            game::LevelSettings::THIS->LevelScriptable = level_;
        }
        pool_ = GameObject::Create("Pool")->AddComponent<game::ObjectPooler>();
        controller_ = GameObject::Create("LevelManager")->AddComponent<game::LevelManager>();
        controller_->SetGameStatus(game::GameState::Playing);
        // One frame passes so that the pool and controller are running before a generator is
        // placed.
        Step();
    }

    GeneratorItems* Place(const PlacedGenerator& placed, std::string name = "Generator") {
        // Goes through the same scene description that a placed generator produces, so the tests
        // cover its settings being written and read back, not only the component itself.
        const engine::ObjectTemplate description{"test generator", placed.SceneObject(std::move(name))};
        auto made = engine::InstantiateTemplate(description);
        EXPECT_TRUE(made.ok()) << made.error().ToString();
        // Null after a failed instantiation, which is why callers assert on the result before
        // using it.
        return made.ok() ? made.value()->GetComponent<GeneratorItems>() : nullptr;
    }

    std::vector<GameObject*> Active(const char* tag = nullptr) const {
        std::vector<GameObject*> out;
        // Pool entries may be null, so they are checked before use. Without a tag, items of all
        // kinds are returned.
        for (const auto& o : pool_->pooledObjects)
            if (o && o->activeSelf() && (!tag || o->CompareTag(tag))) out.push_back(o.get());
        return out;
    }
    int CountActive(const char* tag = nullptr) const { return static_cast<int>(Active(tag).size()); }

    // Steps `frames` frames; after each, whatever the pool has handed out is noted (tag and
    // colour) and given back, so a long run never fills the box.
    std::vector<std::pair<std::string, int>> StepAndCollect(int frames) {
        std::vector<std::pair<std::string, int>> seen;
        for (int i = 0; i < frames; ++i) {
            Step();
            for (GameObject* o : Active()) {
                // Tag and colour are noted before the item is given back, because the pool may
                // then hand out the same object as something new.
                seen.emplace_back(o->tag(), o->GetComponent<game::IColorableComponent>()->color);
                o->SetActive(false);
            }
        }
        return seen;
    }

    // Hands out `count` ordinary items laid in rows inside the box.
    void FillBox(int count) {
        for (int i = 0; i < count; ++i) {
            PooledObject item = pool_->GetPooledObject("Item");
            ASSERT_TRUE(item);
            // Item i goes to column i % 10 and row i / 10: item 23 lies at x -1.5, y 2.5.
            item->GetComponent<game::IPoolableComponent>()->SetupFromPool(
                {-4.5f + static_cast<float>(i % 10), 0.5f + static_cast<float>(i / 10)});
        }
    }

    game_test::TempContent content_;
    // Belongs to the fixture, not to the runtime, so it outlives a runtime reset inside a test and
    // keeps the values set on it.
    std::shared_ptr<game::LevelScriptable> level_ = std::make_shared<game::LevelScriptable>();
    // Neither this pointer nor controller_ owns its object. After a runtime reset both are stale
    // until BuildLevel sets them again.
    game::ObjectPooler* pool_ = nullptr;
    game::LevelManager* controller_ = nullptr;
};

// --- set-up --------------------------------------------------------------------------------------

TEST_F(GeneratorTest, ItsAreaIsTheRectangleInWorldUnitsWithTheWidthCutToWholeUnitsAndATriggerOverIt) {
    BuildLevel();
    PlacedGenerator placed = BoxGenerator();
    placed.position = {0.5f, 8.0f};
    placed.size = {7.6f, 3.0f};
    GeneratorItems* generator = Place(placed);
    ASSERT_NE(generator, nullptr);

    EXPECT_EQ(GeneratorItems::This.get(), generator) << "the generator created last";
    // The left edge is half the full width, 3.8, from the centre, although the width itself is
    // then cut from 7.6 to 7.
    EXPECT_FLOAT_EQ(generator->worldRect.x, 0.5f - 3.8f);
    EXPECT_FLOAT_EQ(generator->worldRect.y, 5.0f) << "the rectangle hangs below its anchored position";
    EXPECT_FLOAT_EQ(generator->worldRect.width, 7.0f);
    // and reaches the layout's headroom above it
    const float height = 3.0f + PlacedGenerator::kHeadroom;
    EXPECT_FLOAT_EQ(generator->worldRect.height, height);
    ASSERT_TRUE(generator->boxcollider);
    EXPECT_TRUE(generator->boxcollider->isTrigger);
    // The trigger keeps the full 7.6; only worldRect is cut.
    EXPECT_FLOAT_EQ(generator->boxcollider->size.x, 7.6f);
    EXPECT_FLOAT_EQ(generator->boxcollider->size.y, height);
    // Measured from the pivot, the top is kHeadroom up, and the centre lies half the height below
    // that.
    EXPECT_FLOAT_EQ(generator->boxcollider->offset.y, PlacedGenerator::kHeadroom - height / 2.0f)
        << "centred on the rectangle, not on its pivot";
}

TEST_F(GeneratorTest, RandomSpotsKeepAnItemsRadiusFromTheWallsOfTheDropRow) {
    struct Case {
        const char* name;
        std::vector<Vector2> walls;
        bool fixed;
        Vector2 fixedLimit;
        Vector2 expected;
    };
    // A wall only on the left: the rectangle's right edge bounds the spots on the right.
    const std::vector<Vector2> leftWallOnly{{-3, 10}, {-3, 0}};
    // A neck 0.6 wide at the drop row: the limits cross, and the engine's clamp still keeps
    // every spot between the walls.
    const std::vector<Vector2> neck{{-5, 0}, {5, 0}, {0.3f, 8}, {0.3f, 10}, {-0.3f, 10}, {-0.3f, 8}, {-5, 0}};
    // An item's radius is 0.5. Walls at -5 and 5 give -4.5 and 4.5, and the single wall at -3
    // gives -2.5, while the open side keeps the rectangle's edge at 5 with no radius taken off. In
    // the neck, -0.3 + 0.5 is 0.2 and 0.3 - 0.5 is -0.2, so left and right change places.
    const Case cases[] = {
        {"the box's walls", Box(), false, {}, {-4.5f, 4.5f}},
        {"limits given by hand stay", Box(), true, {-1.0f, 2.0f}, {-1.0f, 2.0f}},
        {"a side without a wall", leftWallOnly, false, {}, {-2.5f, 5.0f}},
        {"no walls at all", {}, false, {}, {-5.0f, 5.0f}},
        {"a neck narrower than an item", neck, false, {}, {0.2f, -0.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous row's objects. Walls, pool and generator all have to be made again
        // after it.
        engine::Runtime::Get().Reset();
        BuildLevel(c.walls);
        PlacedGenerator placed = BoxGenerator();
        placed.settings.isFixedXLimit = c.fixed;
        placed.settings.x_limit = c.fixedLimit;
        GeneratorItems* generator = Place(placed);
        ASSERT_NE(generator, nullptr);
        EXPECT_NEAR(generator->x_limit.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(generator->x_limit.y, c.expected.y, 1e-4f);

        // Sorted because the neck's limits are crossed, so that the bounds below hold for it as
        // well.
        const float low = std::min(c.expected.x, c.expected.y), high = std::max(c.expected.x, c.expected.y);
        std::set<float> spots;
        for (int i = 0; i < 40; ++i) {
            PooledObject item = generator->GenItem("Item");
            ASSERT_TRUE(item);
            const engine::Vector3 at = item->transform()->position();
            EXPECT_GE(at.x, low - 1e-4f);
            EXPECT_LE(at.x, high + 1e-4f);
            EXPECT_FLOAT_EQ(at.y, 9.0f) << "items asked for by tag drop from the row";
            spots.insert(at.x);
            item->SetActive(false);
        }
        // Crossed limits: below the left one gives the left one, anything else the right one.
        if (c.expected.x > c.expected.y) {
            // With crossed limits only the two limits themselves can come out, and both are
            // expected to turn up within 40 items.
            EXPECT_EQ(spots, (std::set<float>{generator->x_limit.x, generator->x_limit.y}));
        }
    }
}

// --- kinds and colours ---------------------------------------------------------------------------

TEST_F(GeneratorTest, OrdinaryItemsTakeOnlyTheLevelsColoursAndOneFewerWhileTheFieldIsRegenerated) {
    BuildLevel();
    GeneratorItems* generator = Place(BoxGenerator());
    ASSERT_NE(generator, nullptr);
    struct Case {
        game::GameState state;
        std::set<int> expected;
    };
    // ColorLimit is 3, so Playing gives all three colours and RegenLevel drops the highest.
    const Case cases[] = {{game::GameState::Playing, {0, 1, 2}}, {game::GameState::RegenLevel, {0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumName(c.state));
        controller_->SetGameStatus(c.state);
        std::set<int> seen;
        for (int i = 0; i < 200; ++i) {
            PooledObject item = generator->GenItem("Item");
            ASSERT_TRUE(item);
            seen.insert(item->GetComponent<game::IColorableComponent>()->color);
            // Given back at once, so the next request can reuse the same object and has to colour
            // it anew.
            item->SetActive(false);
        }
        EXPECT_EQ(seen, c.expected);
    }
}

TEST_F(GeneratorTest, ACodedItemGivesItsKindAndColourAtTheSpawnPointWithThePush) {
    BuildLevel();
    PlacedGenerator placed = BoxGenerator();
    // Relative to the generator's position (0, 9), so items appear at (1.5, 8.5).
    placed.spawn = {1.5f, -0.5f};
    placed.settings.spawnDirection = {1, -1};
    // Multiplies the direction as it stands, without making it unit length first: (1, -1) times 2
    // gives the velocity (2, -2).
    placed.settings.force = 2.0f;
    GeneratorItems* generator = Place(placed);
    ASSERT_NE(generator, nullptr);
    struct Case {
        int code;
        const char* tag;
        int color;
        // Rows left at -1 are not striped and skip the direction check.
        int direction = -1;  // of a striped item
    };
    // For striped codes the hundreds choose the direction and the rest is the colour: 201 is
    // direction 1, colour 1. Colours 3 and 4 lie outside the level's limit of 3 and are still
    // used, so the limit applies to random colours only.
    const Case cases[] = {
        {3, "Item", 3},             // an ordinary item of colour 3
        {57, "multicolor", -1},     // the multicolour item keeps having no colour
        {102, "striped", 2, 0},     // horizontal striped, colour 2
        {201, "striped", 1, 1},     // vertical striped, colour 1
        {300, "striped", 0, 2},     // both lines
        {404, "striped", 4, 3},     // eight directions
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const game::CodedItem coded = game::CodedItem::Decode(c.code);
        PooledObject item = generator->GenItem(coded.kind, coded.color);
        ASSERT_TRUE(item);
        EXPECT_TRUE(item->CompareTag(c.tag));
        EXPECT_EQ(item->GetComponent<game::IColorableComponent>()->color, c.color);
        if (c.direction >= 0) {
            const auto* striped = item->GetComponent<game::Striped>();
            ASSERT_NE(striped, nullptr);
            EXPECT_EQ(striped->itemType, c.direction) << "the kind's direction, not the pool's random one";
        }
        const engine::Vector3 at = item->transform()->position();
        EXPECT_FLOAT_EQ(at.x, 1.5f);
        EXPECT_FLOAT_EQ(at.y, 8.5f);
        // Read before any frame is stepped, so gravity has not changed the push yet.
        const Vector2 velocity = item->GetComponent<engine::Rigidbody2D>()->velocity();
        EXPECT_FLOAT_EQ(velocity.x, 2.0f);
        EXPECT_FLOAT_EQ(velocity.y, -2.0f);
        ASSERT_FALSE(generator->controlledComponents.empty());
        EXPECT_EQ(generator->controlledComponents.back().get(), item.get());
    }
    // Items that are still in use all stay on the list, in the order they were made.
    EXPECT_EQ(generator->controlledComponents.size(), std::size(cases));
}

TEST_F(GeneratorTest, AKindThePoolCannotMakePlacesNothingAndIsReportedOnce) {
    BuildLevel();
    GeneratorItems* generator = Place(BoxGenerator());
    ASSERT_NE(generator, nullptr);
    engine::LogCapture log;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(generator->GenItem(ItemType::Diamond, 0)) << "a diamond has no pool tag";
    // The two spaces in the message are where the tag would stand; a diamond's is empty. Three
    // failed requests log it once.
    EXPECT_EQ(log.Count("Make sure you have added  to the pool OR marked it for editor"), 1);
    EXPECT_TRUE(generator->controlledComponents.empty());
    EXPECT_EQ(CountActive(), 0);
}

TEST_F(GeneratorTest, LimitedKindsArePickedUniformlyWhateverTheirPercentages) {
    BuildLevel();
    PlacedGenerator placed = BoxGenerator();
    // If the percentages counted, the first kind would get about 270 of 300. Picked uniformly,
    // each gets about 100, and the bounds of 70 and 130 leave room for chance.
    placed.settings.limitedGenTypes = {{0, 90.0f}, {1, 5.0f}, {50, 5.0f}};
    placed.settings.destroyCounter = 300;
    GeneratorItems* generator = Place(placed);
    ASSERT_NE(generator, nullptr);
    // Out of reach, so that only the counter of 300 ends the run.
    generator->maxItemVisisbles = 1000;
    generator->spawnSpeed = 0.001f;  // one item a frame
    generator->GenerateItems(1);
    std::map<std::string, int> counts;
    // 320 frames leave some spare after the 300 items. Ordinary items are counted by colour,
    // because kinds 0 and 1 share the tag.
    for (const auto& [tag, color] : StepAndCollect(320)) counts[tag == "Item" ? fmt::format("Item {}", color) : tag]++;
    EXPECT_EQ(counts["Item 0"] + counts["Item 1"] + counts["multicolor"], 300);
    for (const char* kind : {"Item 0", "Item 1", "multicolor"}) {
        SCOPED_TRACE(kind);
        EXPECT_GT(counts[kind], 70);
        EXPECT_LT(counts[kind], 130);
    }
}

TEST_F(GeneratorTest, WithoutLimitedKindsTheFlowerChanceDecidesBetweenFlowerItemsAndOrdinaryOnes) {
    struct Case {
        float ratio;
        int minFlowers, maxFlowers;  // of 200
    };
    // Out of 200 items a chance of 0.02 gives about 4 flowers and 0.5 about 100, so those rows get
    // a range. Chances of 0 and 1 leave nothing to luck and are exact.
    const Case cases[] = {{0.0f, 0, 0}, {0.02f, 1, 12}, {0.5f, 80, 120}, {1.0f, 200, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        engine::Runtime::Get().Reset();
        BuildLevel();
        PlacedGenerator placed = BoxGenerator();
        placed.settings.ratioGetFlowers = c.ratio;
        placed.settings.destroyCounter = 200;
        // A high cap and a delay shorter than a frame let all 200 items come within the 220 frames
        // stepped below.
        placed.settings.maxItemVisisbles = 1000;
        placed.settings.spawnSpeed = 0.001f;
        GeneratorItems* generator = Place(placed);
        ASSERT_NE(generator, nullptr);
        generator->GenerateItems(1);
        int flowers = 0, items = 0;
        for (const auto& [tag, color] : StepAndCollect(220)) (tag == "flower_item" ? flowers : items)++;
        EXPECT_EQ(flowers + items, 200);
        EXPECT_GE(flowers, c.minFlowers);
        EXPECT_LE(flowers, c.maxFlowers);
    }
}

// --- how many come ------------------------------------------------------------------------------

TEST_F(GeneratorTest, AnAskedRunReplacesTheDestroyedShareCappedByTheRoomAndScaledByTheFraction) {
    struct Case {
        const char* name;
        int destroyCounter;
        int count;  // generators sharing the count
        float fracAmount;
        int cap;
        int expectedItems;
    };
    // The share is a whole division, 7 / 3 = 2 and 2 / 3 = 0. A fraction is applied with halves
    // going to the even number, so 2.5 gives 2 and 3.5 gives 4. A count of 0 must not be divided
    // by and stands for a single generator.
    const Case cases[] = {
        {"7 destroyed shared by 3", 7, 3, 1.0f, 50, 2},
        {"2 destroyed shared by 3 is nothing", 2, 3, 1.0f, 50, 0},
        {"half of 5 rounds to the even 2", 5, 1, 0.5f, 50, 2},
        {"half of 7 rounds 3.5 to the even 4", 7, 1, 0.5f, 50, 4},
        {"the room caps the run", 9, 1, 1.0f, 4, 4},
        {"a count of 0 takes the whole counter", 3, 0, 1.0f, 50, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime::Get().Reset();
        BuildLevel();
        PlacedGenerator placed = BoxGenerator();
        placed.settings.destroyCounter = c.destroyCounter;
        placed.settings.fracAmount = c.fracAmount;
        placed.settings.maxItemVisisbles = c.cap;
        GeneratorItems* generator = Place(placed);
        ASSERT_NE(generator, nullptr);
        generator->GenerateItems(c.count);
        // Checked before any frame is stepped: whether a run starts is decided within the call
        // itself.
        EXPECT_EQ(generator->isGenerating, c.expectedItems > 0) << "a run starts only when it has items to place";
        Step(60);
        EXPECT_EQ(CountActive(), c.expectedItems);
        // Only what was placed is taken off: 7 destroyed and 2 placed leave 5 for later runs.
        EXPECT_EQ(generator->destroyCounter, c.destroyCounter - c.expectedItems);
        EXPECT_FALSE(generator->isGenerating);
    }
}

TEST_F(GeneratorTest, AnAskedRunWaitsForTheLevelToBePlayed) {
    BuildLevel();
    PlacedGenerator placed = BoxGenerator();
    placed.settings.destroyCounter = 4;
    GeneratorItems* generator = Place(placed);
    ASSERT_NE(generator, nullptr);
    controller_->SetGameStatus(game::GameState::WaitForPopup);
    generator->GenerateItems(1);
    Step(60);
    EXPECT_EQ(CountActive(), 0);
    controller_->SetGameStatus(game::GameState::Playing);
    // The first request used up nothing, so asking again while the level is played still brings
    // all four.
    generator->GenerateItems(1);
    Step(60);
    EXPECT_EQ(CountActive(), 4);
}

TEST_F(GeneratorTest, WhatThePoolCannotGiveStaysOwed) {
    // A pool whose ordinary items may not grow beyond the two it made.
    content_.Write("Settings/PoolSettings.json", R"({"type": "PoolerScriptable", "fields": {"itemsToPool": [
        {"objectToPool": "templates/Item", "amountToPool": 2, "shouldExpand": false}]}})");
    // The pool settings have just been rewritten under the same name. Without this, BuildLevel
    // could get the older version from the cache.
    engine::Resources::ClearCache();
    BuildLevel();
    PlacedGenerator placed = BoxGenerator();
    placed.settings.destroyCounter = 5;
    // This pool holds no flower items, so the generator must ask for ordinary ones only.
    placed.settings.ratioGetFlowers = 0.0f;
    GeneratorItems* generator = Place(placed);
    ASSERT_NE(generator, nullptr);
    generator->GenerateItems(1);
    Step(60);
    EXPECT_EQ(CountActive("Item"), 2);
    EXPECT_EQ(generator->destroyCounter, 3) << "only the two placed items replaced something";
}

TEST_F(GeneratorTest, TheTimerTopsTheRectangleUpToTheCapWhateverTheCounterSays) {
    // Zero would allow an asked run no items and 20 would allow plenty; the timer has to place
    // five in both cases.
    for (int destroyCounter : {0, 20}) {
        SCOPED_TRACE(destroyCounter);
        engine::Runtime::Get().Reset();
        BuildLevel();
        // Five short of the cap of 50, which the generator has by default.
        FillBox(45);
        PlacedGenerator placed = BoxGenerator();
        placed.settings.isGenerateByTime = true;
        placed.settings.destroyCounter = destroyCounter;
        placed.settings.ratioGetFlowers = 0.0f;
        // The timer fills in every state, not only while the level is played.
        controller_->SetGameStatus(game::GameState::WaitForPopup);
        GeneratorItems* generator = Place(placed);
        ASSERT_NE(generator, nullptr);
        // 55 frames are about 0.92 s, just before the first tick.
        Step(55);
        EXPECT_EQ(CountActive(), 45) << "the first tick comes a second after the generator is made";
        // 115 frames in all, about 1.9 s: past the first tick and short of the second.
        Step(60);
        EXPECT_EQ(CountActive(), 50);
        // Three more seconds let further ticks pass over the full rectangle.
        Step(180);
        EXPECT_EQ(CountActive(), 50) << "a full rectangle gets nothing more";
        EXPECT_EQ(generator->visibleItems, 50);
        // The counter still falls for each item and may go below zero: starting from 0 it ends at
        // -5.
        EXPECT_EQ(generator->destroyCounter, destroyCounter - 5);
    }
}

TEST_F(GeneratorTest, NoRunStartsWhileAnItemLiesInTheTrigger) {
    BuildLevel();
    PlacedGenerator placed = BoxGenerator();
    placed.settings.isUsingNotGenerateTrigger = true;
    placed.settings.destroyCounter = 6;
    placed.trigger = {0, -8.5f};  // around (0, 0.5), where an item rests on the floor
    placed.triggerRadius = 1.0f;
    GeneratorItems* generator = Place(placed);
    ASSERT_NE(generator, nullptr);
    PooledObject resting = pool_->GetPooledObject("Item");
    ASSERT_TRUE(resting);
    // 0.2 from the trigger's centre at (0, 0.5), well inside its radius of 1.
    resting->GetComponent<game::IPoolableComponent>()->SetupFromPool({0.2f, 0.5f});

    // Without the resting item this would start a run of 6 / 2 = 3 items.
    generator->GenerateItems(2);
    EXPECT_FALSE(generator->isGenerating);
    Step(60);
    EXPECT_EQ(CountActive(), 1);
    EXPECT_EQ(generator->destroyCounter, 6);

    // Once the item is back in the pool the trigger is empty, and the same request brings its
    // three items.
    resting->SetActive(false);
    generator->GenerateItems(2);
    Step(60);
    EXPECT_EQ(CountActive(), 3);
}

TEST_F(GeneratorTest, ARunThatLeavesDestroyedItemsOverAddsOneNestedBoxWhileTheLevelNeedsMore) {
    struct Case {
        const char* name;
        int collect;
        int collectedDiamonds;
        bool bigBoxOnTheField;
        int destroyCounter;
        int expectedNested;
    };
    // Room for one item leaves 3 of 4 destroyed still owed, which calls for a box if the diamonds
    // still needed exceed those on the field. A big box counts as two, so it covers a goal of 2.
    // With 1 destroyed nothing is left over, and no box comes although diamonds are needed.
    const Case cases[] = {
        {"more to collect than the field holds", 2, 0, false, 4, 1},
        {"a big box holds the two left", 2, 0, true, 4, 0},
        {"the diamonds are collected", 2, 2, false, 4, 0},
        {"nothing left over", 2, 0, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime::Get().Reset();
        // The level asset survives the reset above, so each row has to set its own goal.
        level_->Collect = c.collect;
        BuildLevel();
        // Holds the number of diamonds already collected, which is taken off the level's goal.
        controller_->TargetDiamonds = c.collectedDiamonds;
        if (c.bigBoxOnTheField) GameObject::Create("Box")->AddComponent<generator_test::NestedBig>();
        PlacedGenerator placed = BoxGenerator();
        placed.settings.destroyCounter = c.destroyCounter;
        placed.settings.maxItemVisisbles = 1;  // room for one item: the rest stays owed
        placed.settings.ratioGetFlowers = 0.0f;
        GeneratorItems* generator = Place(placed);
        ASSERT_NE(generator, nullptr);
        generator->GenerateItems(1);
        Step(60);
        EXPECT_EQ(CountActive("Item"), 1);
        EXPECT_EQ(CountActive("nested"), c.expectedNested) << "at most one box a run, however much is owed";
    }
}

// --- the designed sequence ----------------------------------------------------------------------

TEST_F(GeneratorTest, ADesignedGeneratorDropsItsSequenceWhenMadeAndAgainOnceTwoOfItsItemsAreLeft) {
    BuildLevel();
    // Designed runs do not wait for the level to be played.
    controller_->SetGameStatus(game::GameState::WaitForPopup);
    PlacedGenerator placed = BoxGenerator();
    // A list of colours makes this a designed generator: it drops them in this order instead of
    // drawing at random.
    placed.settings.definedColors = {0, 1, 2};
    placed.settings.destroyCounter = 5;
    GeneratorItems* generator = Place(placed);
    ASSERT_NE(generator, nullptr);
    EXPECT_TRUE(generator->isGenerating) << "the run starts when the generator is made";
    Step(30);
    ASSERT_EQ(generator->controlledComponents.size(), 3u);
    // The list keeps the order of creation, so index i has to hold colour i.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(
            generator->controlledComponents[static_cast<size_t>(i)]->GetComponent<game::IColorableComponent>()->color,
            i);
    // Designed items are taken off the counter too: 5 - 3 = 2.
    EXPECT_EQ(generator->destroyCounter, 2);

    // Refused, because a new sequence needs the generator to have at most two of its items left.
    generator->GenerateItems(0);
    Step(30);
    EXPECT_EQ(CountActive(), 3) << "three of its items are still in play";

    generator->controlledComponents.front()->SetActive(false);
    // The list is tidied once a frame, so the returned item is dropped only after this step.
    Step();
    EXPECT_EQ(generator->controlledComponents.size(), 2u) << "items back in the pool are forgotten";
    generator->GenerateItems(0);
    Step(30);
    // Two items left from the first sequence and three from the second.
    EXPECT_EQ(CountActive(), 5) << "the whole sequence again";
    // The counter does not limit a designed run: with 2 owed all three items still come, and 2 - 3
    // = -1.
    EXPECT_EQ(generator->destroyCounter, -1);
}

TEST_F(GeneratorTest, AnItemReusedByAnotherOwnerNoLongerCountsAsTheGenerators) {
    BuildLevel();
    GeneratorItems* generator = Place(BoxGenerator());
    ASSERT_NE(generator, nullptr);
    // No special kind means an ordinary item, here with colour 1.
    PooledObject made = generator->GenItem(ItemType::None, 1);
    ASSERT_TRUE(made);
    // Back to the pool and out again within one frame, for someone else.
    made->SetActive(false);
    PooledObject again = pool_->GetPooledObject("Item");
    // The test depends on getting the same object back; with a different one it would show nothing
    // about reuse.
    ASSERT_EQ(again.get(), made.get());
    Step();
    // The item is active again by the time the list is tidied, so looking at its active state
    // would not be enough to tell that it has changed hands.
    EXPECT_TRUE(generator->controlledComponents.empty());
}

// --- destroyed objects ----------------------------------------------------------------------------

TEST_F(GeneratorTest, ADestroyedObjectCountsForEveryGeneratorWhoseRectangleHoldsIt) {
    BuildLevel();
    // The two rectangles overlap for x from -1 to 1, so that one point can lie in both.
    PlacedGenerator left = BoxGenerator(), right = BoxGenerator();
    left.position = {-2, 9};
    left.size = {6, 10};  // x -5 .. 1
    right.position = {2, 9};
    right.size = {6, 10};  // x -1 .. 5
    GeneratorItems* a = Place(left, "Left");
    GeneratorItems* b = Place(right, "Right");
    ASSERT_TRUE(a && b);
    GeneratorItems::CountDestroyedAt({0, 3});
    GeneratorItems::CountDestroyedAt({-4, 3});
    // Far above both rectangles, so it counts for neither: the left one gets the first two points,
    // the right one only the first.
    GeneratorItems::CountDestroyedAt({0, 30});
    EXPECT_EQ(a->destroyCounter, 2);
    EXPECT_EQ(b->destroyCounter, 1);
}

// --- after a move -----------------------------------------------------------------------------------

class AfterMoveTest : public GeneratorTest {
protected:
    // Three generators side by side, each a third of the box: x -5..-2, -2..2 (4 wide), 2..5.
    void PlaceThree(int leftCounter, int middleCounter, int rightCounter) {
        const int counters[] = {leftCounter, middleCounter, rightCounter};
        const float centres[] = {-3.5f, 0.0f, 3.5f};
        // Whole numbers, so cutting the width to whole units leaves no gap between neighbours:
        // -3.5 with width 3 covers -5 to -2.
        const float widths[] = {3, 4, 3};
        for (int i = 0; i < 3; ++i) {
            PlacedGenerator placed = BoxGenerator();
            placed.position = {centres[i], 9};
            placed.size = {widths[i], 10};
            placed.settings.destroyCounter = counters[i];
            // Kept in order from left to right, so tests can refer to a generator by its index.
            generators_.push_back(Place(placed, fmt::format("Generator {}", i)));
        }
    }
    game::Camera2DFollow* Camera(Vector2 at) {
        GameObject* camera = GameObject::Create("Main Camera");
        camera->transform()->SetPosition({at.x, at.y, -10});
        return camera->AddComponent<game::Camera2DFollow>();
    }
    static void PlaceGoal() { GameObject::Create("Diamond")->AddComponent<game::Diamond>(); }

    std::vector<GeneratorItems*> generators_;
};

TEST_F(AfterMoveTest, TheRefillingGeneratorsAreChosenByTheGoalTheCameraAndWhatWasDestroyed) {
    struct Case {
        const char* name;
        bool goal;
        Vector2 camera;
        std::vector<int> expected;  // indexes into the three generators
    };
    // Without a goal the first generator is taken, although the camera at (0, 5) is inside the
    // middle one. With a goal, x 3 falls in the third rectangle, 2 to 5. At y 40 the camera is in
    // none, and of the counters 0, 2 and 5 the last two are above zero.
    const Case cases[] = {
        {"no goal: the first generator", false, {0, 5}, {0}},
        {"the goal set: the one the camera is in", true, {3, 5}, {2}},
        {"the camera in none: those with destroyed items", true, {0, 40}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime::Get().Reset();
        // These pointers belong to the runtime that was just reset, so they are dropped before new
        // ones are added.
        generators_.clear();
        BuildLevel();
        PlaceThree(0, 2, 5);
        if (c.goal) PlaceGoal();
        game::Camera2DFollow* camera = Camera(c.camera);
        // No frame has run since the camera was made, so the goal is looked up by hand before
        // generators are chosen.
        camera->FindTarget();
        std::vector<GeneratorItems*> expected;
        for (int i : c.expected) expected.push_back(generators_[static_cast<size_t>(i)]);
        EXPECT_EQ(camera->GetSpawner(), expected);
    }
}

TEST_F(AfterMoveTest, AfterAMoveTheChosenGeneratorsShareWhatWasDestroyed) {
    BuildLevel();
    PlaceThree(0, 2, 5);
    PlaceGoal();
    // Above every rectangle, so the choice falls on the two generators with something destroyed.
    Camera({0, 40});
    // The camera follower listens to this event and asks the chosen generators itself; the test
    // never calls GenerateItems.
    game::LevelManager::OnNextMove.Invoke();
    Step(60);
    EXPECT_EQ(generators_[0]->destroyCounter, 0);
    EXPECT_EQ(generators_[1]->destroyCounter, 1) << "2 shared by the two chosen: 1 item";
    EXPECT_EQ(generators_[2]->destroyCounter, 3) << "5 shared by the two chosen: 2 items";
    EXPECT_EQ(CountActive(), 3);
}

TEST_F(AfterMoveTest, ALevelWithoutGeneratorsRefillsNothingAfterAMove) {
    // Both ways of choosing have to cope with an empty list: taking the first generator, and
    // searching by camera and counter.
    for (bool goal : {false, true}) {
        SCOPED_TRACE(goal ? "with a goal" : "without a goal");
        engine::Runtime::Get().Reset();
        BuildLevel();
        if (goal) PlaceGoal();
        game::Camera2DFollow* camera = Camera({0, 5});
        camera->FindTarget();
        EXPECT_TRUE(camera->GetSpawner().empty());
        game::LevelManager::OnNextMove.Invoke();
        Step(10);
        EXPECT_EQ(CountActive(), 0);
    }
}

TEST_F(AfterMoveTest, ADisabledCameraNoLongerRefillsAfterAMove) {
    BuildLevel();
    // With no goal the first generator is the one that refills, and it is the one with three items
    // owed.
    PlaceThree(3, 0, 0);
    game::Camera2DFollow* camera = Camera({0, 5});
    camera->SetEnabled(false);
    game::LevelManager::OnNextMove.Invoke();
    Step(60);
    EXPECT_EQ(CountActive(), 0);
    camera->SetEnabled(true);
    // The counter was left at 3 by the ignored event, so the same event now brings all three
    // items.
    game::LevelManager::OnNextMove.Invoke();
    Step(60);
    EXPECT_EQ(CountActive(), 3);
}

}  // namespace
