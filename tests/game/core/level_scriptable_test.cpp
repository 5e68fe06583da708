/*
 * Checks how level numbers, scene names and asset paths map to one another, and when a level asset
 * loads or comes back null. The loading test writes its own JSON files to a temporary folder and
 * points the resource roots there while it runs.
 */
#include "game/core/level_scriptable.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/log.h"
#include "engine/serial/resources.h"
#include "tests/game/core/temp_content.h"

namespace {

// Leading zeros do not count, so "007" is 7, and in "12level3" the later 3 is ignored.
TEST(LevelNames, LevelNumbersComeFromTheFirstRunOfDigits) {
    struct Case {
        const char* scene;
        std::optional<int> number;
    };
    const Case cases[] = {
        {"level12", 12},       {"level007", 7},    {"12level3", 12},
        {"map", std::nullopt}, {"", std::nullopt}, {"level99999999999", std::nullopt},  // does not fit an int
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        EXPECT_EQ(game::LevelNumberFromSceneName(c.scene), c.number);
    }
    EXPECT_EQ(game::LevelSceneName(12), "level12");
    // A level number of 12 wins over the scene name, so "map" plays no part in the path.
    EXPECT_EQ(game::LevelAssetPath(12, "map"), "Levels/level12");
    EXPECT_EQ(game::LevelAssetPath(0, "level5"), "Levels/level5") << "level 0 means the active scene's level";
}

TEST(LevelNames, AMissingOrForeignLevelAssetIsNull) {
    game_test::TempContent content;
    content.Write("Levels/level1.json", R"({"type": "LevelScriptable", "fields": {"Moves": 22, "Stars": [5, 6, 7]}})");
    content.Write("Levels/level2.json", R"({"type": "PrefKey", "fields": {"key": "Gems"}})");
    engine::Resources::SetRoots({content.root()});
    auto one = game::LoadLevelAsset(1, "map");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->Moves, 22);
    EXPECT_EQ(one->Collect, 3) << "fields the file leaves out keep the defaults";
    EXPECT_EQ(one->Stars, (std::vector<int>{5, 6, 7}));
    {
        engine::LogCapture log;
        EXPECT_EQ(game::LoadLevelAsset(2, "map"), nullptr);
        EXPECT_EQ(game::LoadLevelAsset(3, "map"), nullptr);
        // One line for the asset of another type and one for the absent file.
        EXPECT_EQ(log.lines().size(), 2u);
    }
    // The roots outlive this test, so they are cleared before the temporary folder goes out of
    // scope.
    engine::Resources::SetRoots({});
}

}  // namespace
