/*
 * Checks that a LevelDirection in a scene turns the shared static direction to -1 at each start of
 * that level, and that the value does not leak into the next level.
 */
#include "game/playfield/level_direction.h"

#include <gtest/gtest.h>

#include "game/playfield/camera_2d_follow.h"
#include "tests/game/core/level_scene.h"

namespace {

using game::Camera2DFollow;
using game_test::LevelSceneLayout;
using game_test::SceneBuild;

class LevelDirectionTest : public game_test::LevelSceneTest {};

TEST_F(LevelDirectionTest, AnUpwardLevelIsPlayedUpwardsFromItsStartAndAfterARestartInPlace) {
    game::RegisterPlayfieldTypes();
    LevelSceneLayout upwards{game_test::Bowl()};
    upwards.extra = [](SceneBuild& scene) { scene.Add<game::LevelDirection>(scene.Object("Direction")); };
    AddLevelScene("level1", upwards);
    AddLevelScene("level2", LevelSceneLayout{game_test::Bowl()});

    ASSERT_TRUE(Load("level1").ok());
    EXPECT_EQ(Camera2DFollow::direction, -1.0f);
    Run(4.0f);
    EXPECT_EQ(Controller().gameStatus(), game::GameState::Playing);
    EXPECT_EQ(Camera2DFollow::direction, -1.0f);

    // Whatever put the direction back meanwhile, the level's start sets it again.
    Camera2DFollow::direction = 1.0f;
    // Setting Map inside a level scene prepares the level again without reloading it, so the turn
    // must come from the level start.
    Controller().SetGameStatus(game::GameState::Map);
    EXPECT_EQ(Camera2DFollow::direction, -1.0f);

    // The next level is played downwards again.
    ASSERT_TRUE(Load("level2").ok());
    // This scene has no LevelDirection, so loading it must itself clear the -1 left by level1.
    EXPECT_EQ(Camera2DFollow::direction, 1.0f);
}

}  // namespace
