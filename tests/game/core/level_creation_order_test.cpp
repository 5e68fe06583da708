/*
 * Runs CheckLevelCreationOrder against scenes built on purpose to be right, in the wrong waking
 * order, or nearly empty, and compares the problems it lists. What varies between tests is the
 * execution order of a component type, the parts in the scene, or the scene's name. The check
 * looks at the live scene, so each test loads first and asks afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component_type.h"
#include "game/core/level_creation_order.h"
#include "game/items/object_pooler.h"
#include "tests/game/core/level_scene.h"

namespace {

using game_test::LevelSceneLayout;
using game_test::SceneBuild;

class LevelCreationOrderTest : public game_test::LevelSceneTest {
protected:
    void TearDown() override {
        // Execution order is set per component type and outlives the scene, so the value one test
        // changes is put back here after each test.
        engine::ComponentTypes::SetExecutionOrder("Camera2DFollow", game::Camera2DFollow::kExecutionOrder);
        LevelSceneTest::TearDown();
    }
    // The shared level scene's parts, the pool included.
    static LevelSceneLayout FullLevel() {
        LevelSceneLayout layout{game_test::Bowl()};
        layout.extra = [](SceneBuild& scene) { scene.Add<game::ObjectPooler>(scene.Object("ObjectPooler")); };
        return layout;
    }
    // A scene holding nothing but the level controller.
    static void ControllerOnly() {
        SceneBuild scene;
        scene.Add<game::LevelManager>(scene.Object("LevelManager"));
        scene.Activate();
    }
    // Each problem becomes "path: reason", so the object and the component can be searched for in
    // one string and print readably on failure.
    std::vector<std::string> Problems() {
        std::vector<std::string> out;
        for (const auto& e : game::CheckLevelCreationOrder("scene level1")) out.push_back(e.path + ": " + e.reason);
        return out;
    }
};

TEST_F(LevelCreationOrderTest, TheLevelScenePassesAndLevelManagerPreparedItInItsOwnCreation) {
    AddLevelScene("level1", FullLevel());
    ASSERT_TRUE(Load("level1").ok());
    EXPECT_EQ(Problems(), std::vector<std::string>{});
    // No frame has been stepped since the load, so PrepareGame can only have been reached while
    // the scene was being created.
    EXPECT_EQ(Controller().gameStatus(), game::GameState::PrepareGame);
}

TEST_F(LevelCreationOrderTest, AListenerThatWakesAfterTheControllerIsReported) {
    // The camera follower listens to OnEnterGame; woken after the controller it misses it.
    engine::ComponentTypes::SetExecutionOrder("Camera2DFollow", game::LevelManager::kExecutionOrder + 1);
    AddLevelScene("level1", FullLevel());
    // Components wake during the load, so the changed order has to be in place before it.
    ASSERT_TRUE(Load("level1").ok());
    const auto problems = Problems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Main Camera: Camera2DFollow"), std::string::npos) << problems[0];
}

TEST_F(LevelCreationOrderTest, ALevelSceneWithoutTheOutlineOrThePoolIsReported) {
    scenes_["level1"] = ControllerOnly;
    ASSERT_TRUE(Load("level1").ok());
    const auto problems = Problems();
    for (const char* needed : {"LevelSettings", "ObjectPooler", "InitScript", "Camera2DFollow"}) {
        // Counts the problems that mention the name. Exactly 1 means the gap is reported, not
        // reported twice, and not named in another part's problem.
        int mentions = 0;
        for (const auto& p : problems) mentions += p.find(needed) != std::string::npos ? 1 : 0;
        EXPECT_EQ(mentions, 1) << needed;
    }
}

TEST_F(LevelCreationOrderTest, TheMapSceneIsNotALevelScene) {
    // The same bare scene that gives problems as level1 must give none as the map.
    scenes_["map"] = ControllerOnly;
    ASSERT_TRUE(Load("map").ok());
    EXPECT_TRUE(game::CheckLevelCreationOrder("scene map").empty());
}

}  // namespace
