/*
 * Drives the end-of-level panel the way a scene does: the panel is built switched off, switched on
 * to fill in score and stars, and its buttons are pressed through handlers stored as names. The
 * scene builders write their own names into a shared list as they run, so a test tells where a
 * button leads by which scene was built. The list has to be emptied after each load a test makes
 * for its own setup.
 */
#include "game/core/level_end_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/method_registry.h"
#include "engine/serial/resources.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_object.h"
#include "game/core/init_script.h"
#include "game/core/level_manager.h"
#include "tests/game/core/level_scene.h"

// The win and fail panels: what the win panel shows and where each button goes.
namespace {

using game::LevelEndMenu;

class LevelEndMenuTest : public game_test::LevelSceneTest {
protected:
    void SetUp() override {
        LevelSceneTest::SetUp();
        const game_test::LevelSceneLayout layout{game_test::Bowl()};
        // The layout is captured by value because the builder runs again on later loads, long
        // after SetUp has returned.
        scenes_["level1"] = [this, layout] {
            loaded_.push_back("level1");
            game_test::BuildLevelScene(layout);
        };
        // Level 2 and the map only record that they were loaded, since no test needs anything
        // inside them.
        scenes_["level2"] = [this] { loaded_.push_back("level2"); };
        scenes_["map"] = [this] { loaded_.push_back("map"); };
        ASSERT_TRUE(Load("level1").ok());
        Step(1);
        // Drops the "level1" recorded by the load above, so the list starts with what a button
        // causes.
        loaded_.clear();
    }

    // A panel with the three buttons, switched off as in the scene.
    struct Panel {
        LevelEndMenu* menu;
        engine::Text* score;
        std::vector<engine::GameObject*> stars;
        engine::Button* next;
        engine::Button* retry;
        engine::Button* map;
    };
    // The root is switched off before LevelEndMenu is added. The panel therefore fills itself in
    // when a test switches it on, after the score and star references have been set.
    static Panel MakePanel() {
        Panel p{};
        engine::GameObject* root = engine::CreateUiObject("MenuComplete", nullptr)->gameObject();
        root->SetActive(false);
        p.score = engine::CreateUiObject("Score", root->transform())->gameObject()->AddComponent<engine::Text>();
        p.menu = root->AddComponent<LevelEndMenu>();
        p.menu->score = p.score;
        for (int i = 0; i < 3; ++i) {
            p.stars.push_back(engine::CreateUiObject("Star", root->transform())->gameObject());
            p.menu->stars.emplace_back(p.stars.back());
        }
        // The two arrays run in parallel: entry i names the method that button i calls, and the
        // pointers write each new button back into the matching field of the panel.
        engine::Button** buttons[] = {&p.next, &p.retry, &p.map};
        const char* methods[] = {"Next", "Retry", "Map"};
        for (int i = 0; i < 3; ++i) {
            engine::GameObject* o = engine::CreateUiObject(methods[i], root->transform())->gameObject();
            auto* button = o->AddComponent<engine::Button>();
            // The handler is given as data: target object, component name, method name and no
            // arguments. The press has to find the method by these strings.
            button->onClick.authored.push_back({engine::Ref<engine::GameObject>(root), "LevelEndMenu", methods[i], {}});
            *buttons[i] = button;
        }
        return p;
    }

    // Presses the button and runs the frame in which the scene it asks for loads.
    std::vector<std::string> Press(engine::Button* button) {
        button->Press();
        Step(1);
        // Returns everything loaded since the list was last cleared, not just this press, so tests
        // clear it between presses.
        return loaded_;
    }

    std::vector<std::string> loaded_;
};

TEST_F(LevelEndMenuTest, TheWinPanelShowsTheScoreAndLightsOneStarForEachEarned) {
    Panel panel = MakePanel();
    for (int earned = 0; earned <= 3; ++earned) {
        SCOPED_TRACE(earned);
        // The score changes each round, so text left over from the round before would fail. With 2
        // stars earned the panel must read 422 and light stars 1 and 2, but not 3.
        game::LevelManager::Score = 420 + earned;
        Controller().stars = earned;
        panel.menu->gameObject()->SetActive(true);
        EXPECT_EQ(panel.score->text, std::to_string(420 + earned));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(panel.stars[static_cast<size_t>(i)]->activeSelf(), i < earned) << "star " << i + 1;
        // Switching off makes the next SetActive(true) a real showing, which is when the panel
        // reads the values again.
        panel.menu->gameObject()->SetActive(false);
    }
}

TEST_F(LevelEndMenuTest, NextGoesToTheNextLevelWhenTheContentHasItAndToTheMapOtherwise) {
    struct Case {
        const char* what;
        bool writeNext;
        int nextMoves;  // below 1: a level asset that cannot be played
        const char* scene;
    };
    const Case cases[] = {
        {"a next level", true, 10, "level2"},
        {"the last level", false, 0, "map"},
        {"a next level that cannot be played", true, 0, "map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a level 2 loaded by an earlier case could still be served after its file
        // was rewritten or removed.
        engine::Resources::ClearCache();
        if (c.writeNext)
            WriteLevel(2, c.nextMoves, 0);
        else
            std::filesystem::remove(content_.root() + "/Levels/level2.json");
        // The choice is checked directly first and then through the button, so a failure shows
        // whether the rule or the wiring is wrong.
        EXPECT_EQ(LevelEndMenu::NextSceneAfter(1), c.scene);
        Panel panel = MakePanel();
        panel.menu->gameObject()->SetActive(true);
        EXPECT_EQ(Press(panel.next), std::vector<std::string>{c.scene});
        loaded_.clear();
        // The press has left level1, so it is loaded again for the next case, and the second clear
        // removes the entry this load adds.
        ASSERT_TRUE(Load("level1").ok());
        Step(1);
        loaded_.clear();
    }
}

TEST_F(LevelEndMenuTest, RetryPlaysThisLevelAgainAndMapGoesToTheMap) {
    Panel panel = MakePanel();
    panel.menu->gameObject()->SetActive(true);
    EXPECT_EQ(Press(panel.retry), std::vector<std::string>{"level1"});
    loaded_.clear();
    // Retry has loaded level1 afresh, so a new panel is built in the new scene.
    panel = MakePanel();
    panel.menu->gameObject()->SetActive(true);
    EXPECT_EQ(Press(panel.map), std::vector<std::string>{"map"});
}

TEST_F(LevelEndMenuTest, WithNoLifeLeftALevelIsNotStartedAgainAndTheMapOpensInstead) {
    // Spends the whole current count rather than a fixed number, so the test does not depend on
    // how many lives a player starts with.
    game::InitScript::Instance->SpendLife(game::InitScript::Instance->GetLife());
    ASSERT_EQ(game::InitScript::Instance->GetLife(), 0);
    WriteLevel(2, 10, 0);
    Panel panel = MakePanel();
    panel.menu->gameObject()->SetActive(true);
    EXPECT_EQ(Press(panel.retry), std::vector<std::string>{"map"});
}

TEST_F(LevelEndMenuTest, TheButtonsMethodsAreCallableByName) {
    Panel panel = MakePanel();
    // The buttons refer to these methods by string, so a rename would still compile and only fail
    // at the press.
    for (const char* method : {"Next", "Retry", "Map"})
        EXPECT_NE(engine::MethodRegistry::Find(panel.menu, method), nullptr) << method;
}

}  // namespace
