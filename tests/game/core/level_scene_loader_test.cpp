/*
 * Checks that levels are built from data: a shared scene file gives the objects, a layout file
 * gives the outline and items, and a level asset gives the rules of play. The base fixture
 * registers the types and installs the loaders once a test has chosen its content roots with
 * UseRoots, which has to happen before a level is loaded. One test walks the shipped content; the
 * others write small files into a temporary root and check what gets built or which error comes
 * back. Content roots, the resource cache and the scene loader are shared by the whole process, so
 * the fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/all_types.h"
#include "engine/audio/audio_resources.h"
#include "engine/audio/audio_system.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/render/sprite_shape_controller.h"
#include "engine/serial/object_template.h"
#include "engine/serial/resources.h"
#include "game/core/level_scene_loader.h"
#include "game/core/level_scriptable.h"
#include "game/items/i_colorable_component.h"
#include "game/playfield/level_layout.h"
#include "game/specials/striped.h"
#include "tests/game/core/temp_content.h"
#include "tests/support/bad_levels.h"
#include "tests/support/engine_fixture.h"

namespace {

// Even-odd ray test: whether p lies inside the closed polygon.
bool Inside(const std::vector<engine::Vector2>& polygon, engine::Vector2 p) {
    // Each edge that a ray from p towards larger x crosses flips the answer, so an odd number of
    // crossings means inside. For the triangle (0,0), (4,0), (2,3) and p = (2,1), the left edge is
    // met at x = 0.67, behind p, and the right edge at x = 3.33, ahead of it: one flip, inside.
    bool inside = false;
    // j trails i by one and starts at the last corner, so the closing edge is tested without the
    // first corner being repeated. With an empty polygon j wraps around, but the loop body does
    // not run and the answer is false.
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const engine::Vector2 a = polygon[i], b = polygon[j];
        // The first condition holds only when the edge's ends lie on different sides of p's
        // height, so the division never meets a horizontal edge with b.y equal to a.y. Using the
        // same strict comparison for both ends counts a corner at exactly p's height once, not
        // twice, where the outline passes through it.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// Leaves the content roots unset after SetUp, so a test or a derived fixture must call UseRoots
// before it loads anything.
class LevelSceneLoaderTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        app::RegisterAllTypes();
        engine::Application::state().playing = true;
        engine::AudioSystem::Start({.headless = true});
        // Drops what an earlier test loaded, since the cache outlives a single test and the same
        // paths are used again with other contents.
        engine::Resources::ClearCache();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::SceneManager::SetLoader({});
        engine::Resources::SetRoots({});
        engine::Resources::ClearCache();
    }
    // Earlier roots are replaced, not added to, so a test sees only the content it names here.
    void UseRoots(std::vector<std::string> roots) {
        engine::Resources::SetRoots(std::move(roots));
        engine::InstallContentLoaders();
        engine::RegisterAudioResources();
        game::InstallLevelSceneLoader();
    }
};

TEST_F(LevelSceneLoaderTest, EveryShippedLevelIsTheSharedSceneWithItsOutlineAndItsItemsInside) {
    const std::string content = game_test::SourceContentDir();
    ASSERT_FALSE(content.empty()) << "CHAINFALL_SOURCE_DIR must name the repository (ctest sets it)";
    std::vector<std::string> roots{content};
    // The generated content is optional: without the variable only the source content is searched.
    if (const char* generated = std::getenv("CHAINFALL_CONTENT_DIR")) roots.emplace_back(generated);
    UseRoots(roots);
    const std::vector<std::string> levels = game::ShippedLevelSceneNames();
    ASSERT_GE(levels.size(), 3u);
    EXPECT_EQ(levels[0], "level1");
    // The layout is looked up by position and the scene by name, so index 0 pairs level 1 with
    // "level1". The two match only while the shipped numbers run from 1 without a gap.
    for (size_t n = 0; n < levels.size(); ++n) {
        SCOPED_TRACE(levels[n]);
        // Clears the previous level's objects, so that the lookups by name below can only find
        // those of this level.
        engine::Runtime::Get().Reset();
        auto layout = engine::Resources::TryLoad<game::LevelLayout>(game::LevelLayoutPath(static_cast<int>(n) + 1));
        ASSERT_TRUE(layout.ok()) << layout.error().ToString();
        engine::Status loaded = engine::Runtime::Get().LoadSceneNow(levels[n]);
        ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), levels[n]);

        engine::GameObject* level = engine::Runtime::Get().Find("Level");
        ASSERT_NE(level, nullptr);
        const auto& outline = layout.value()->outline;
        const auto& walls = level->GetComponent<engine::EdgeCollider2D>()->points;
        // The collider is an open chain of points, so it repeats the first corner at the end: a
        // triangle gives 4 points. The size is asserted first because front and back need a point
        // to read.
        ASSERT_EQ(walls.size(), outline.size() + 1) << "the walls close the outline";
        EXPECT_EQ(walls.front(), walls.back());
        // The spline holds each corner once, without the repeated closing point that the collider
        // has.
        EXPECT_EQ(level->GetComponent<engine::SpriteShapeController>()->spline.GetPointCount(),
                  static_cast<int>(outline.size()))
            << "the drawn outline has the same corners as the walls";

        engine::GameObject* items = engine::Runtime::Get().Find("Items");
        ASSERT_NE(items, nullptr);
        const auto& placed = layout.value()->items;
        // The loop below pairs child i with layout entry i, so it relies on equal counts and on
        // items being built in layout order.
        ASSERT_EQ(items->transform()->childCount(), static_cast<int>(placed.size()));
        for (size_t i = 0; i < placed.size(); ++i) {
            engine::GameObject* item = items->transform()->GetChild(static_cast<int>(i))->gameObject();
            EXPECT_TRUE(Inside(outline, placed[i].position)) << "item " << i << " is placed outside the outline";
            // A negative colour stands for an entry without one, and such items need no colour
            // component.
            if (placed[i].color >= 0) {
                auto* colour = item->GetComponent<game::IColorableComponent>();
                ASSERT_NE(colour, nullptr) << "item " << i;
                EXPECT_EQ(colour->color, placed[i].color) << "item " << i;
            }
        }
    }
}

// Runs the loader on a small content root of its own, so that faulty files can be written without
// touching the shipped ones.
class LevelSceneErrorsTest : public LevelSceneLoaderTest {
protected:
    // As a member it is destroyed only after TearDown, by which time the roots no longer point
    // into it.
    game_test::TempContent content_;

    void SetUp() override {
        LevelSceneLoaderTest::SetUp();
        // The shared scene that levels are built on. "Items" starts empty, so its child count
        // later equals the number of items placed from the layout.
        content_.Write("scenes/level.json", R"({"objects": [
            {"name": "Main Camera", "children": [{"name": "Background", "components": [{"type": "SpriteRenderer"}]}]},
            {"name": "Level", "components": [{"type": "SpriteShapeController"}, {"type": "EdgeCollider2D"}]},
            {"name": "Items"}
        ]})");
        content_.Write("scenes/map.json", R"({"objects": [{"name": "Map"}]})");
        // A plain scene whose name starts like a level's, used to show that "level" plus digits
        // and a further letter is not taken for a level.
        content_.Write("scenes/level12b.json", R"({"objects": [{"name": "Plain"}]})");
        testing_support::WriteLevelContent(content_);
        UseRoots({content_.root()});
    }
    // layoutFields is a whole JSON object, braces included. The asset is written with no fields,
    // so its values stay at their defaults; withAsset = false leaves the layout without its asset.
    void WriteLevel(int n, const std::string& layoutFields, bool withAsset = true) {
        const std::string name = "level" + std::to_string(n);
        content_.Write("Levels/layouts/" + name + ".json", R"({"type": "LevelLayout", "fields": )" + layoutFields + "}");
        if (withAsset) content_.Write("Levels/" + name + ".json", R"({"type": "LevelScriptable", "fields": {}})");
    }
};

TEST_F(LevelSceneErrorsTest, ALevelWithMissingOrBadDataIsAnErrorNamingTheFileAndBuildsNothing) {
    // Only a fragment without braces, so that each level below can append its own fault to an
    // outline that is otherwise good.
    const std::string triangle = R"("outline": [[0, 0], [4, 0], [2, 3]])";
    WriteLevel(2, "{" + triangle + R"(, "items": [{"kind": "Boulder", "position": [2, 1]}]})");
    WriteLevel(3, R"({"outline": [[0, 0], [4, 0]]})");
    WriteLevel(4, "{" + triangle + "}", /*withAsset=*/false);
    WriteLevel(5, "{" + triangle + R"(, "colour": 3})");
    struct Case {
        int level;
        std::string file;
        std::string path;
        std::string reason;
    };
    // Level 1 gets no files in this test, so its row covers the absent layout. Rows without a path
    // concern a whole file, the others a place within one.
    const Case cases[] = {
        {1, "Levels/layouts/level1.json", "", "no layout"},
        {2, "Levels/layouts/level2.json", "/fields/items/0/kind", "templates/Boulder"},
        {3, "Levels/layouts/level3.json", "/fields/outline", "three points"},
        {4, "Levels/level4.json", "", "no level asset"},
        {5, "Levels/layouts/level5.json", "/fields/colour", "unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        engine::Runtime::Get().Reset();
        engine::Status loaded = game::LoadLevelScene(c.level);
        ASSERT_FALSE(loaded.ok());
        // The file is matched as a part because the reported name may carry the root in front,
        // while the path on the next line must match exactly.
        EXPECT_NE(loaded.error().file.find(c.file), std::string::npos) << loaded.error().ToString();
        EXPECT_EQ(loaded.error().path, c.path) << loaded.error().ToString();
        EXPECT_NE(loaded.error().ToString().find(c.reason), std::string::npos) << loaded.error().ToString();
        EXPECT_TRUE(engine::Runtime::Get().objects().empty());
    }
}

TEST_F(LevelSceneErrorsTest, EachBrokenRuleOfALevelIsOneErrorNamingFilePathAndReasonAndBuildsNothing) {
    for (const testing_support::BadLevel& c : testing_support::BadLevels()) {
        SCOPED_TRACE(c.name);
        engine::Runtime::Get().Reset();
        // Each case rewrites the same level 1 files, so a copy cached from the case before would
        // hide the new contents.
        engine::Resources::ClearCache();
        testing_support::WriteLevelFiles(content_, 1, c.asset, c.layout);
        engine::Status loaded = engine::Runtime::Get().LoadSceneNow("level1");
        ASSERT_FALSE(loaded.ok());
        const engine::Error& e = loaded.error();
        EXPECT_TRUE(e.file.ends_with(c.file)) << e.ToString();
        // rfind from position 0 tests for a prefix: an expected "/fields/items" also accepts
        // "/fields/items/0/kind".
        EXPECT_EQ(e.path.rfind(c.path, 0), 0u) << e.ToString();
        EXPECT_NE(e.reason.find(c.reason), std::string::npos) << e.ToString();
        EXPECT_TRUE(engine::Runtime::Get().objects().empty()) << "nothing of a refused level is built";
    }
    // The same level with good files must load, which shows that the refusals came from the faults
    // and that they leave nothing behind to block a later load.
    engine::Resources::ClearCache();
    testing_support::WriteLevelFiles(content_, 1, testing_support::kGoodAsset, testing_support::kGoodLayout);
    engine::Status good = engine::Runtime::Get().LoadSceneNow("level1");
    ASSERT_TRUE(good.ok()) << good.error().ToString();
    EXPECT_EQ(engine::Runtime::Get().Find("Items")->transform()->childCount(), 3);
    EXPECT_EQ(game::CheckLevelData(1).size(), 0u);
}

// Besides items, a level places the obstacles the chains hit and the goal line the diamonds
// reach; a variant of a template is what its base is, colours included.
TEST_F(LevelSceneErrorsTest, ObstaclesGoalLinesAndVariantsCanBePlacedWithColoursOnlyWhereTheyHaveThem) {
    // The crates and the finish line carry no colour here, while the big item does; the check must
    // accept both.
    testing_support::WriteLevelFiles(content_, 1, testing_support::kGoodAsset,
                                     "{" + testing_support::kBox + R"(, "items": [
        {"kind": "BigItem", "color": 2, "position": [0, 1]}, {"kind": "Crate", "position": [1, 1]},
        {"kind": "HeavyCrate", "position": [2, 1]}, {"kind": "Finish", "position": [0, 0.5]}]})");
    EXPECT_EQ(game::CheckLevelData(1).size(), 0u);
    engine::Status loaded = engine::Runtime::Get().LoadSceneNow("level1");
    ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();
    engine::Transform* items = engine::Runtime::Get().Find("Items")->transform();
    ASSERT_EQ(items->childCount(), 4);
    engine::GameObject* big = items->GetChild(0)->gameObject();
    EXPECT_EQ(big->GetComponent<game::IColorableComponent>()->color, 2);
}

// A level places striped items of a chosen direction; without one an item draws its own.
TEST_F(LevelSceneErrorsTest, APlacedStripedItemKeepsTheDirectionItsLayoutGives) {
    testing_support::WriteLevelFiles(content_, 1, testing_support::kGoodAsset, "{" + testing_support::kBox + R"(,
        "items": [{"kind": "Striped", "color": 1, "code": 2, "position": [0, 1]},
            {"kind": "Striped", "code": 0, "position": [1, 1]}, {"kind": "Striped", "position": [2, 1]}]})");
    EXPECT_EQ(game::CheckLevelData(1).size(), 0u);
    engine::Status loaded = engine::Runtime::Get().LoadSceneNow("level1");
    ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();
    engine::Transform* items = engine::Runtime::Get().Find("Items")->transform();
    ASSERT_EQ(items->childCount(), 3);
    const auto* cross = items->GetChild(0)->GetComponent<game::Striped>();
    // Code 2 is the cross, which shows both arrows, where 0 and 1 are the single directions.
    EXPECT_EQ(cross->itemType, 2);
    EXPECT_TRUE(cross->typeSet);
    EXPECT_TRUE(cross->Arrows[0]->activeSelf() && cross->Arrows[1]->activeSelf()) << "both lines' arrows";
    EXPECT_EQ(items->GetChild(0)->GetComponent<game::IColorableComponent>()->color, 1);
    EXPECT_EQ(items->GetChild(1)->GetComponent<game::Striped>()->itemType, 0) << "a code of 0 is a code too";
    // The third item has no code, so its direction is drawn when it is built and either 0 or 1
    // passes; a cross would fail.
    const int drawn = items->GetChild(2)->GetComponent<game::Striped>()->itemType;
    EXPECT_TRUE(drawn == 0 || drawn == 1) << drawn;
}

TEST_F(LevelSceneErrorsTest, TheDataCheckListsEveryFaultWhileTheLoaderStopsAtTheFirst) {
    testing_support::WriteLevelFiles(content_, 1, R"({"Moves": 0, "ColorLimit": 9})",
                                     testing_support::WithItem(R"({"kind": "Boulder", "position": [40, 1]})"));
    std::vector<std::string> paths;
    for (const engine::Error& e : game::CheckLevelData(1)) paths.push_back(e.path);
    // The order matters too: faults of the asset come before those of the layout, and an item's
    // position is checked before its kind. The loader's single error below is the first of this
    // list.
    EXPECT_EQ(paths, (std::vector<std::string>{"/fields/Moves", "/fields/ColorLimit", "/fields/items/0/position",
                                               "/fields/items/0/kind"}));
    engine::Status loaded = game::LoadLevelScene(1);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error().path, "/fields/Moves");
}

TEST_F(LevelSceneErrorsTest, ALevelAssetWithValuesOutOfRangeIsNoAssetSoNoColourCountReachesTheGame) {
    // The level controller of a plain scene loads the asset by itself, without the layout.
    content_.Write("Levels/level7.json", R"({"type": "LevelScriptable", "fields": {"ColorLimit": 100000000}})");
    content_.Write("Levels/level8.json", R"({"type": "LevelScriptable", "fields": {"ColorLimit": -3}})");
    content_.Write("Levels/level9.json", R"({"type": "LevelScriptable", "fields": {"ColorLimit": 4}})");
    // Must exist before the loads, since it is their log lines that are counted.
    engine::LogCapture log;
    EXPECT_EQ(game::LoadLevelAsset(7, "map"), nullptr);
    EXPECT_EQ(game::LoadLevelAsset(8, "map"), nullptr);
    // Each refused asset logs one line. The count is asserted so that reading the first line
    // cannot run past the end.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[0].find("/fields/ColorLimit"), std::string::npos) << log.lines()[0];
    auto four = game::LoadLevelAsset(9, "map");
    ASSERT_NE(four, nullptr) << "four colours are what the item template has";
    EXPECT_EQ(four->ColorLimit, 4);
}

TEST_F(LevelSceneErrorsTest, ABrokenLevelAskedForDuringPlayGoesBackToTheMap) {
    engine::SceneManager::SetFallbackScene("map");
    testing_support::WriteLevelFiles(content_, 1, testing_support::kGoodAsset,
                                     testing_support::WithOutline("[[0, 0], [4, 0], [1e6, 3]]"));
    // This only asks for the scene; the change happens during the frame stepped next, where the
    // refused level gives way to the fallback.
    engine::SceneManager::LoadScene("level1");
    Step(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "map");
    EXPECT_NE(engine::Runtime::Get().Find("Map"), nullptr);
    // The fallback is shared state that TearDown does not reset, so the test clears it itself.
    engine::SceneManager::SetFallbackScene("");
}

TEST_F(LevelSceneErrorsTest, OnlyLevelPlusANumberIsBuiltFromDataOtherNamesArePlainScenes) {
    WriteLevel(12, R"({"outline": [[0, 0], [4, 0], [2, 3]], "items": [{"kind": "Key", "position": [2, 1]}]})");
    ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("level12").ok());
    ASSERT_NE(engine::Runtime::Get().Find("Items"), nullptr);
    EXPECT_EQ(engine::Runtime::Get().Find("Items")->transform()->childCount(), 1);
    ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("level12b").ok());
    EXPECT_NE(engine::Runtime::Get().Find("Plain"), nullptr);
    EXPECT_FALSE(engine::Runtime::Get().LoadSceneNow("level0").ok()) << "no level 0 is built and no file has the name";
}

TEST_F(LevelSceneErrorsTest, ShippedLevelsAreListedInNumberOrder) {
    // Written out of order, and with a 10 because sorting by text would put "level10" before
    // "level2".
    for (int n : {10, 2, 1}) WriteLevel(n, R"({"outline": [[0, 0], [4, 0], [2, 3]]})");
    // Lies in the layouts folder without a level name, so the list has to skip it.
    content_.Write("Levels/layouts/notes.json", "{}");
    EXPECT_EQ(game::ShippedLevelSceneNames(), (std::vector<std::string>{"level1", "level2", "level10"}));
}

}  // namespace
