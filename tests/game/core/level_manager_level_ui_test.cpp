#include <gtest/gtest.h>

#include <string>

#include "game/core/game_state.h"
#include "game/core/level_manager.h"
#include "tests/game/core/level_scene.h"

// The level interface ("LevelUI") is found by name when the controller is not given it; scenes
// may keep it switched off until the level starts.
namespace {

using game::GameState;
using game_test::LevelSceneLayout;

bool ShownUnderLevelCanvas(const char* path) {
    engine::GameObject* ui = engine::Runtime::Get().Find("LevelUI");
    engine::Transform* found = ui ? ui->transform()->Find(std::string("Canvas/") + path) : nullptr;
    return found && found->gameObject()->activeInHierarchy();
}

class LevelUITest : public game_test::LevelSceneTest {};

TEST_F(LevelUITest, TheLevelInterfaceIsFoundAndItsPanelsShowWhetherTheSceneStartsItSwitchedOnOrOff) {
    for (bool startsActive : {true, false}) {
        SCOPED_TRACE(startsActive ? "LevelUI switched on in the scene" : "LevelUI switched off in the scene");
        engine::Runtime::Get().Reset();
        LevelSceneLayout layout{game_test::Bowl()};
        layout.levelUIActive = startsActive;
        layout.levelPanels = {"PreFailed", "NoMoreMatches", "Panel/Panel/Stars/Star1/Star1Anim"};
        AddLevelScene("level1", layout);
        ASSERT_TRUE(Load("level1").ok());
        game::LevelManager& lm = Controller();
        // Preparation runs inside the controller's creation, before the interface is switched on.
        ASSERT_TRUE(lm.star1Anim) << "the star widgets are found under the interface";
        ASSERT_NE(lm.Canvas(), nullptr);
        EXPECT_EQ(lm.Canvas()->gameObject()->name(), "Canvas");

        Step(1);
        ASSERT_NE(engine::Runtime::Get().Find("LevelUI"), nullptr) << "the level start switches it on";

        lm.SetGameStatus(GameState::WaitForPopup);
        EXPECT_TRUE(ShownUnderLevelCanvas("PrePlay"));
        lm.SetGameStatus(GameState::PreFailed);
        EXPECT_TRUE(ShownUnderLevelCanvas("PreFailed"));
        lm.SetGameStatus(GameState::Playing);
        lm.NoMatches();
        EXPECT_TRUE(ShownUnderLevelCanvas("NoMoreMatches"));
    }
}

}  // namespace
