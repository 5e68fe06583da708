/*
 * Checks that a Counter_ chooses the value it shows by the name of its object, renews it on a
 * half-second beat, and marks a goal as done through the widget on its parent. The tests write the
 * controller's fields and statics directly, create the widget, then read its text either at once
 * or after running frames. The controller has to be alive before a widget is made, so the fixture
 * loads a level first and advances one frame.
 */
#include "game/core/counter.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_object.h"
#include "game/core/init_script.h"
#include "game/core/level_manager.h"
#include "game/core/target_gui.h"
#include "tests/game/core/level_scene.h"

// The name-driven text widgets of the level interface, in a level with 2 diamonds to collect,
// continues worth 4 moves and 5 lives.
namespace {

using game::Counter_;
using game::GameState;

class CounterTest : public game_test::LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        AddLevelScene("level1", game_test::LevelSceneLayout{game_test::Bowl()});
        ASSERT_TRUE(Load("level1").ok());
        Step(1);
    }

    // The text reads "authored" before Counter_ is added, so a test can tell a widget that wrote
    // its value from one that left the text alone. Counter_ goes on last because it fills in the
    // text as soon as it is enabled.
    static engine::Text* MakeCounter(const std::string& name, engine::Transform* parent = nullptr) {
        engine::GameObject* o = engine::CreateUiObject(name, parent)->gameObject();
        auto* text = o->AddComponent<engine::Text>();
        text->text = "authored";
        o->AddComponent<Counter_>();
        return text;
    }

    // A goal widget whose count is the "TargetDiamonds" counter, as on the top bar.
    struct Goal {
        game::TargetGUI* gui;
        engine::Text* count;
        engine::GameObject* check;
    };
    static Goal MakeGoal() {
        engine::GameObject* root = engine::CreateUiObject("Goal", nullptr)->gameObject();
        // The count hangs under the goal's root because the counter looks for the TargetGUI on its
        // parent.
        engine::Text* count = MakeCounter("TargetDiamonds", root->transform());
        engine::GameObject* check = engine::CreateUiObject("check", root->transform())->gameObject();
        auto* gui = root->AddComponent<game::TargetGUI>();
        gui->text = count->gameObject();
        gui->check = check;
        // Reset comes after both references are set, so it has the count and the check mark to
        // work on.
        gui->Reset();
        return {gui, count, check};
    }
};

TEST_F(CounterTest, EachNameShowsItsOwnValue) {
    game::LevelManager& level = Controller();
    game::LevelManager::Score = 250;
    // One of the 2 diamonds is collected, so "TargetDiamonds" reads 2 - 1 = 1 while
    // "TargetDescription1" still shows the whole goal, 2.
    level.TargetDiamonds = 1;
    game::InitScript::Coins = 37;
    struct Case {
        const char* name;
        const char* shown;
    };
    const Case cases[] = {
        {"Score", "250"},
        {"LabelKeepPlay", "GET + 4 moves"},
        {"TargetDiamonds", "1"},
        {"Lifes", "5"},
        {"Gems", "37"},
        {"Level", "LEVEL 1"},
        {"TargetDescription1", "2"},
        {"Limit", "authored"},  // not a counter's name: the text stays as authored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Text* text = MakeCounter(c.name);
        EXPECT_EQ(text->text, c.shown) << "shown as soon as it is enabled";
    }
    EXPECT_EQ(Counter_::totalCount, 2) << "the goal of the level being played";
}

TEST_F(CounterTest, TheContinueLabelCountsSecondsInLevelsPlayedAgainstTheClock) {
    // The limit type must change before the widget exists, since the label is written on enabling.
    Controller().limitType = game::LIMIT::TIME;
    EXPECT_EQ(MakeCounter("LabelKeepPlay")->text, "GET + 30 secs");
}

TEST_F(CounterTest, MissingDiamondsNeverReadBelowZero) {
    // Three collected out of 2 would give 2 - 3 = -1 without the floor at zero.
    Controller().TargetDiamonds = 3;
    EXPECT_EQ(MakeCounter("TargetDiamonds")->text, "0");
}

TEST_F(CounterTest, TheCountRefreshesEveryHalfSecond) {
    engine::Text* text = MakeCounter("Score");
    Step(1);
    game::LevelManager::Score = 40;
    Run(0.4f);
    EXPECT_EQ(text->text, "0") << "not before the half second is up";
    Run(0.2f);
    EXPECT_EQ(text->text, "40");
}

TEST_F(CounterTest, TheGoalIsMarkedDoneOnlyWhenNoDiamondIsMissingWhilePlaying) {
    game::LevelManager& level = Controller();
    Goal goal = MakeGoal();
    Step(1);
    auto* counter = goal.count->gameObject()->GetComponent<Counter_>();
    ASSERT_EQ(counter->parentGUI.get(), goal.gui) << "the goal widget is found on the parent";

    level.SetGameStatus(GameState::Playing);
    level.TargetDiamonds = 1;
    counter->UpdateText();
    EXPECT_FALSE(goal.check->activeSelf()) << "one diamond still missing";

    // Nothing is missing now (2 - 2 = 0), so the state alone keeps the check mark off.
    level.TargetDiamonds = 2;
    level.SetGameStatus(GameState::WaitBeforeWin);
    counter->UpdateText();
    EXPECT_FALSE(goal.check->activeSelf()) << "only while the level is played";

    level.SetGameStatus(GameState::Playing);
    counter->UpdateText();
    EXPECT_TRUE(goal.check->activeSelf());
    EXPECT_FALSE(goal.count->gameObject()->activeSelf()) << "the check mark replaces the count";

    // Shown again, the count starts refreshing again.
    level.TargetDiamonds = 0;
    level.SetGameStatus(GameState::WaitForPopup);
    goal.gui->Reset();
    // UpdateText is not called by hand here, so the widget itself has to write 2 - 0 = 2.
    Run(0.6f);
    EXPECT_EQ(goal.count->text, "2");
}

TEST_F(CounterTest, WithoutALevelControllerTheTextIsLeftAlone) {
    // Destroyed at once rather than at the end of the frame, so THIS is already empty when the
    // widget is enabled. The 0.6 s below then also covers a periodic refresh.
    engine::DestroyImmediate(Controller().gameObject());
    ASSERT_FALSE(game::LevelManager::THIS);
    engine::Text* text = MakeCounter("Score");
    Run(0.6f);
    EXPECT_EQ(text->text, "authored");
}

}  // namespace
