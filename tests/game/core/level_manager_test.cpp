/*
 * Follows LevelManager from the map to the end of a level: the states it enters, what each entry
 * tells listeners, ads and analytics, and the rules for moves, time, lives, boosts and ratings.
 * Most tests load a scene, whose creation already runs the preparation, then set a state or let
 * time pass and read the results. A FlowRecorder notes events with their times, so where it is
 * created decides which events a test sees. Statics such as passLevelCounter outlive a scene and
 * are reset by hand.
 */
#include "game/core/level_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/platform/platform_event.h"
#include "engine/ui/text.h"
#include "game/core/boost_type.h"
#include "game/core/social_placeholders.h"
#include "game/items/i_colorable_component.h"
#include "game/items/i_destroyable_component.h"
#include "game/items/i_highlightable_component.h"
#include "game/items/item.h"
#include "tests/game/core/level_scene.h"

// The goal object of a level, as the camera follower finds it: by its component's name.
namespace flow_test {
class Diamond : public engine::Behaviour {};
}  // namespace flow_test

namespace {

using game::GameState;
using game::LevelManager;
using game_test::FlowRecorder;
using game_test::LevelSceneLayout;
using game_test::SceneBuild;

constexpr float kFrame = 1.0f / 60.0f;

void PlaceDiamond(SceneBuild& scene) {
    engine::GameObject* diamond = scene.Object("Diamond");
    diamond->transform()->SetPosition({0, 6, 0});
    scene.Add<flow_test::Diamond>(diamond);
}

// A LevelUI or banner that cannot be found counts as not shown, and so does a banner whose own
// switch is on under a parent that is off.
bool PrePlayShown() {
    engine::GameObject* ui = engine::Runtime::Get().Find("LevelUI");
    engine::Transform* banner = ui ? ui->transform()->Find("Canvas/PrePlay") : nullptr;
    return banner && banner->gameObject()->activeInHierarchy();
}

class LevelManagerTest : public game_test::LevelSceneTest {
protected:
    // Debug keys and input state are global, so they are cleared here even when a test stopped
    // halfway through a key press.
    void TearDown() override {
        engine::Application::state().debugKeys = false;
        engine::Input::Reset();
        LevelSceneTest::TearDown();
    }

    // One frame in which `key` goes down, then one in which it is up again.
    void Press(engine::KeyCode key) {
        engine::PlatformEvent down;
        down.type = engine::PlatformEvent::Type::KeyDown;
        down.key = static_cast<int>(key);
        engine::InputSystem::Push(down);
        Step(1);
        engine::PlatformEvent up = down;
        up.type = engine::PlatformEvent::Type::KeyUp;
        engine::InputSystem::Push(up);
        Step(1);
    }
};

TEST_F(LevelManagerTest, GoesFromMapToPlayingThroughTheOpeningSequenceInOrder) {
    struct Expected {
        std::string what;
        float time;
    };
    struct Case {
        const char* name;
        bool withGoal;
        std::vector<Expected> flow;
        float physicsOnAt;  // the first frame with automatic simulation on
    };
    // Each later time follows from the banner. With a goal it shows at 0, play starts at 0 + 2 = 2
    // s, and the diamond is released 2 s after that, at 4 s. Without a goal the banner waits until
    // 1 s, play starts at 1 + 2 = 3 s and there is no release. Physics comes on with play in the
    // first case, but already with the banner in the second.
    const Case cases[] = {
        {"a level that fits the view and has its goal: the banner at once, play 2 s later",
         true,
         {{"OnEnterGame", 0.0f},
          {"OnLevelLoaded", 0.0f},
          {"ads WaitForPopup", 0.0f},
          {"ads PrepareGame", 0.0f},
          {"ads Playing", 2.0f},
          {"ads Tutorial", 2.0f},
          {"release Diamond", 4.0f}},
         2.0f},
        {"a level without a goal: the banner after 1 s, play 2 s after that",
         false,
         {{"OnEnterGame", 0.0f},
          {"ads PrepareGame", 0.0f},
          {"OnLevelLoaded", 1.0f},
          {"ads WaitForPopup", 1.0f},
          {"ads Playing", 3.0f},
          {"ads Tutorial", 3.0f}},
         1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime::Get().Reset();
        // Set to true first, so that reading false after the load proves the preparation switched
        // it off.
        engine::Physics2D::SetAutoSimulation(true);
        LevelSceneLayout layout{game_test::Bowl()};
        if (c.withGoal) layout.extra = PlaceDiamond;
        AddLevelScene("level1", layout);

        // Created before the load because the first events are raised while the scene is being
        // built.
        FlowRecorder flow;
        ASSERT_TRUE(Load("level1").ok());

        // Preparation ran inside the controller's creation, with the asset and settings copied.
        LevelManager& lm = Controller();
        EXPECT_EQ(lm.currentLevel, 1);
        EXPECT_EQ(lm.Limit, 12);
        EXPECT_EQ(lm.limitType, game::LIMIT::MOVES);
        EXPECT_EQ(lm.target, game::Target::DIAMONDS);
        EXPECT_EQ(lm.TotalCollect(), 2);
        EXPECT_EQ(lm.star3, 300);
        EXPECT_EQ(lm.FailedCost, 7) << "copied from the game settings asset by field name";
        EXPECT_EQ(lm.ExtraFailedMoves, 4);
        EXPECT_FALSE(engine::Physics2D::autoSimulation()) << "items stay put until play starts";
        EXPECT_EQ(PrePlayShown(), c.withGoal);
        if (c.withGoal) {
            EXPECT_EQ(engine::Runtime::Get().Find("LevelUI/Canvas/PrePlay/Label")->GetComponent<engine::Text>()->text,
                      "Level 1");
        }

        float physicsOn = -1.0f;
        float bannerGone = -1.0f;
        // With a goal the banner is up before the first step, so the state is read once ahead of
        // the loop. The -1 values above mean "not seen yet".
        bool bannerSeen = PrePlayShown();
        // 330 frames are 5.5 s, which is past the last expected event at 4 s and past the banner's
        // end at 3 s in the slower case.
        for (int frame = 0; frame < 330; ++frame) {
            Step(1);
            if (physicsOn < 0 && engine::Physics2D::autoSimulation()) physicsOn = engine::Time::time();
            if (PrePlayShown()) bannerSeen = true;
            // Waits until the banner has been seen, because in the level without a goal it is also
            // hidden during the first second and that must not count as gone.
            if (bannerSeen && bannerGone < 0 && !PrePlayShown()) bannerGone = engine::Time::time();
        }

        // Checked with ASSERT because the loop below indexes the recorded entries by the expected
        // count.
        ASSERT_EQ(flow.What().size(), c.flow.size()) << testing::PrintToString(flow.What());
        for (size_t i = 0; i < c.flow.size(); ++i) {
            SCOPED_TRACE(c.flow[i].what);
            EXPECT_EQ(flow.entries()[i].what, c.flow[i].what);
            // A wait of t seconds resumes in the first frame at or after t.
            EXPECT_GE(flow.entries()[i].time, c.flow[i].time - 1e-4f);
            // The upper bound leaves room for a few waits in a row, each of which can resume a
            // little late.
            EXPECT_LE(flow.entries()[i].time, c.flow[i].time + 2.5f * kFrame);
        }
        EXPECT_EQ(lm.gameStatus(), GameState::Playing);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_GE(physicsOn, c.physicsOnAt - 1e-4f);
        EXPECT_LE(physicsOn, c.physicsOnAt + 2.5f * kFrame);
        EXPECT_TRUE(bannerSeen);
        const float bannerShown = c.withGoal ? 0.0f : 1.0f;
        // Gives 0 + 2 = 2 s with a goal and 1 + 2 = 3 s without.
        EXPECT_NEAR(bannerGone, bannerShown + 2.0f, 2.5f * kFrame) << "the banner takes itself down after 2 s";

        // The analytics of the start: the "menu" event of the level and the listener's custom event.
        const auto& sent = analytics_->log().entries();
        ASSERT_GE(sent.size(), 2u);
        EXPECT_EQ(sent[0]["name"], "menu");
        EXPECT_EQ(sent[0]["parameter"], "play_level1");
        EXPECT_EQ(sent[1]["kind"], "custom");
        EXPECT_EQ(sent[1]["name"], "OnEnterGame");
        EXPECT_EQ(sent[1]["value"], 1);
        // The next case reads entries 0 and 1 as its own, so nothing may be left from this one.
        analytics_->log().Clear();
    }
}

TEST_F(LevelManagerTest, ASecondControllerDestroysItsOwnObject) {
    scenes_["map"] = [] {
        SceneBuild scene;
        // The order matters: the component added first becomes the live controller, and the later
        // one has to give way.
        scene.Add<LevelManager>(scene.Object("First"));
        scene.Add<LevelManager>(scene.Object("Second"));
        scene.Activate();
    };
    FlowRecorder flow;
    ASSERT_TRUE(Load("map").ok());
    // Ref notices when its object is destroyed, so it can be tested after the step, where a plain
    // pointer would dangle.
    engine::Ref<engine::GameObject> first = engine::Runtime::Get().Find("First");
    engine::Ref<engine::GameObject> second = engine::Runtime::Get().Find("Second");
    ASSERT_TRUE(first && second) << "the second one goes at the end of the frame, not at once";
    EXPECT_EQ(LevelManager::THIS.get(), first->GetComponent<LevelManager>());
    EXPECT_EQ(LevelManager::Instance.get(), first->GetComponent<LevelManager>());
    EXPECT_EQ(flow.Count("OnMapState"), 1) << "only the live controller enters Map";

    Step(1);
    EXPECT_FALSE(second);
    ASSERT_TRUE(first);
    // The second controller's destruction must not clear the static that points to the first.
    EXPECT_EQ(LevelManager::THIS.get(), first->GetComponent<LevelManager>());
}

TEST_F(LevelManagerTest, TellsTheAdsLayerOncePerEntryAndTheNestedMapEntryNotAtAll) {
    AddLevelScene("level1", {game_test::Bowl()});
    FlowRecorder flow;
    ASSERT_TRUE(Load("level1").ok());
    EXPECT_EQ(flow.Count("ads PrepareGame"), 1) << "Map goes on to PrepareGame inside its entry: one report";
    EXPECT_EQ(flow.Count("ads Map"), 0);

    LevelManager& lm = Controller();
    // Setting the state that is already current runs its entry again, so callers must not count on
    // a repeat being ignored.
    lm.SetGameStatus(GameState::Playing);
    lm.SetGameStatus(GameState::Playing);
    EXPECT_EQ(flow.Count("ads Playing"), 2) << "no same-state guard: every entry runs and reports";
    // Pausing stops scaled time and entering Playing starts it again, which makes this the third
    // entry into Playing.
    lm.SetGameStatus(GameState::Pause);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    lm.SetGameStatus(GameState::Playing);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(flow.Count("ads Playing"), 3);
}

TEST_F(LevelManagerTest, APauseLeftOverFromTheLastLevelDoesNotFreezeTheNextOne) {
    AddLevelScene("level1", {game_test::Bowl()});
    // Stands in for a level that was left while paused.
    engine::Time::SetTimeScale(0.0f);
    ASSERT_TRUE(Load("level1").ok());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // The banner of a level without a goal comes after 1 s of scaled time. With the scale still at
    // 0 that second would never pass and the state would not get as far as WaitForPopup.
    Run(1.1f);
    EXPECT_EQ(Controller().gameStatus(), GameState::WaitForPopup) << "the opening sequence runs on scaled time";
}

TEST_F(LevelManagerTest, ALevelWithoutDataSaysSoOnceAndGoesBackToTheMap) {
    AddLevelScene("level9", {game_test::Bowl()});
    FlowRecorder flow;
    engine::LogCapture log;
    // The load itself succeeds because the scene exists; what level 9 lacks is its data asset.
    ASSERT_TRUE(Load("level9").ok());
    EXPECT_EQ(log.Count("back to the map"), 1);
    EXPECT_EQ(log.Count("level 9"), 1);
    EXPECT_EQ(flow.Count("OnEnterGame"), 0) << "a level without data never starts";
    EXPECT_EQ(Controller().levelAsset(), nullptr);

    // The controller asks for the map during creation, but the change happens in the next frame.
    // The second count shows that the message is not repeated on the way.
    Step(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "map");
    EXPECT_EQ(log.Count("back to the map"), 1);
}

TEST_F(LevelManagerTest, ChoosingALevelOnTheMapLoadsItsSceneAndTellsAnalytics) {
    AddLevelScene("level1", {game_test::Bowl()});
    scenes_["map"] = [] {
        SceneBuild scene;
        engine::GameObject* popups = scene.Object("CanvasGlobal");
        // Made switched off, so finding it after StartLevel shows that the call switched it on.
        scene.Object("Loading", popups, false);
        scene.Add<game::InitScript>(scene.Object("InitScript"));
        scene.Add<LevelManager>(scene.Object("LevelManager"));
        scene.Activate();
    };
    FlowRecorder flow;
    ASSERT_TRUE(Load("map").ok());
    EXPECT_EQ(flow.What(), (std::vector<std::string>{"OnMapState", "ads Map"}));

    // Analytics is told in the same call, before the scene changes, so the entries can be read
    // without stepping a frame.
    Controller().StartLevel(1);
    EXPECT_TRUE(engine::Runtime::Get().Find("CanvasGlobal/Loading")) << "the loading screen shows while it loads";
    const auto& sent = analytics_->log().entries();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["name"], "open_level");
    EXPECT_EQ(sent[0]["parameter"], "1");
    EXPECT_EQ(sent[1]["name"], "screen_level_1");

    // The level scene replaces the map in this frame, and its controller has prepared the level by
    // the time the frame ends, so the limit of 12 is already there.
    Step(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "level1");
    EXPECT_EQ(flow.Count("OnMenuPlay"), 1);
    EXPECT_EQ(flow.Count("OnEnterGame"), 1);
    EXPECT_EQ(Controller().Limit, 12);
}

TEST_F(LevelManagerTest, DebugKeysWorkOnlyWhenSwitchedOn) {
    for (bool on : {false, true}) {
        SCOPED_TRACE(on ? "with --debug-keys" : "without");
        engine::Runtime::Get().Reset();
        // The flag is set after the reset and before the keys are pressed, and both rounds send
        // the same presses, so it alone accounts for the difference.
        engine::Application::state().debugKeys = on;
        AddLevelScene("level1", {game_test::Bowl()});
        ASSERT_TRUE(Load("level1").ok());
        LevelManager& lm = Controller();
        lm.SetGameStatus(GameState::Playing);

        // L cuts the limit to 1, and W lifts the score to the first star's threshold, which gives
        // one star and leads on to Win. Without the flag the values stay at 12, 0 and 0.
        Press(engine::KeyCode::L);
        EXPECT_EQ(lm.Limit, on ? 1 : 12);
        Press(engine::KeyCode::W);
        EXPECT_EQ(LevelManager::Score, on ? lm.star1 : 0);
        EXPECT_EQ(lm.stars, on ? 1 : 0);
        // The end bonus shows its banner for 3 s and waits 1 s more; with no move left it
        // launches no flower.
        Run(4.6f);
        EXPECT_EQ(lm.gameStatus(), on ? GameState::Win : GameState::Playing);
    }
}

TEST_F(LevelManagerTest, TheRegenerationRunsOnlyWhilePlaying) {
    AddLevelScene("level1", {game_test::Bowl()});
    ASSERT_TRUE(Load("level1").ok());
    LevelManager& lm = Controller();

    lm.SetGameStatus(GameState::Pause);
    // The request is dropped outside Playing, so a paused level stays paused.
    lm.NoMatches();
    EXPECT_EQ(lm.gameStatus(), GameState::Pause);

    lm.SetGameStatus(GameState::Playing);
    lm.NoMatches();
    EXPECT_EQ(lm.gameStatus(), GameState::RegenLevel);
    // The two runs bracket the length of the regeneration: it is still going at 0.9 s and over by
    // 1.05 s.
    Run(0.9f);
    EXPECT_EQ(lm.gameStatus(), GameState::RegenLevel);
    Run(0.15f);
    EXPECT_EQ(lm.gameStatus(), GameState::Playing);
}

TEST_F(LevelManagerTest, AReleasedChainCostsOneMoveLeavesTheFieldAndRaisesOnNextMoveOnceNothingFalls) {
    AddLevelScene("level1", {game_test::Bowl()});
    ASSERT_TRUE(Load("level1").ok());
    LevelManager& lm = Controller();
    lm.SetGameStatus(GameState::Playing);
    // Preparation leaves automatic simulation off, and the falling item moves only while it is on.
    engine::Physics2D::SetAutoSimulation(true);

    std::vector<engine::Ref<game::IDestroyableComponent>> chain;
    // These items have no body, so nothing but the chain's own resolution changes them.
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* item = engine::GameObject::Create("Chain item");
        item->SetLayer(game::GameLayers::kItem);
        item->transform()->SetPosition({static_cast<float>(i), 2.0f, 0.0f});
        item->AddComponent<game::IHighlightableComponent>()->selectable = false;
        item->AddComponent<game::Item>();
        chain.emplace_back(item->AddComponent<game::IDestroyableComponent>());
    }
    engine::GameObject* faller = engine::GameObject::Create("Falling item");
    faller->SetLayer(game::GameLayers::kItem);
    faller->AddComponent<game::IHighlightableComponent>()->selectable = true;
    engine::Rigidbody2D* body = faller->AddComponent<engine::Rigidbody2D>();
    // With no gravity the item keeps a steady 3 units per second downwards until the test stops
    // it, so when the fall ends is under the test's control.
    body->SetGravityScale(0.0f);
    body->SetVelocity({0.0f, -3.0f});

    FlowRecorder flow;
    // The move is charged and input blocked inside this call, before a frame runs, and the items
    // wait in destroyAnyway for the resolution that follows.
    lm.ReleaseChain(chain);
    EXPECT_EQ(lm.Limit, 11) << "the move counts at once";
    EXPECT_EQ(lm.moveID, 1);
    EXPECT_EQ(lm.destroyAnyway.size(), 3u);
    EXPECT_TRUE(lm.chainInputBlocked);

    Run(0.1f);
    EXPECT_TRUE(chain[0]->gameObject()->activeSelf()) << "the chain waits before it leaves";
    // 0.03 s between hits, and each item goes 0.1 s after its hit.
    Run(0.25f);
    // The third item is hit 0.06 s after the first and goes 0.1 s later, so the last one leaves
    // 0.16 s after the first hit. The 0.35 s run so far covers that and the wait before it.
    for (const auto& item : chain) {
        // The items are switched off rather than destroyed, which is why the references can still
        // be read here.
        EXPECT_FALSE(item->gameObject()->activeSelf()) << "back in the pool";
        EXPECT_TRUE(item->destroyed);
    }
    EXPECT_EQ(LevelManager::Score, 90) << "three items of 10: 3 x 30";
    EXPECT_TRUE(lm.destroyAnyway.empty());
    EXPECT_FALSE(lm.chainInputBlocked) << "input comes back before the wait for the fall";
    EXPECT_EQ(lm.Limit, 11);
    EXPECT_EQ(lm.moveID, 1) << "the resolution counts no second move";

    // The wait for falling items lasts longer than these 1.5 s; it depends on the movement, not on
    // a short timeout.
    Run(1.5f);
    EXPECT_EQ(flow.Count("OnNextMove"), 0) << "an item is still falling";
    // Since gravity is off for this body, zero velocity keeps it at rest and the wait can end
    // within two frames.
    body->SetVelocity({0.0f, 0.0f});
    Step(2);
    EXPECT_EQ(flow.Count("OnNextMove"), 1);
}

TEST_F(LevelManagerTest, EndStatesShowTheirMenuReportTheResultAndCountWhatTheyMust) {
    struct Case {
        GameState state;
        const char* menu;
        std::vector<std::string> flow;
        const char* analyticsName;
        const char* analyticsParameter;
        const char* listenerEvent;  // the custom event the analytics listener sends after it
        int lives;
        int wins;
    };
    // Losing takes a life (5 - 1 = 4) and counts no win. Winning keeps all 5 and adds one to
    // passLevelCounter. In both, the events for listeners come before the report to the ads layer,
    // and the level's own analytics event comes before the listener's.
    const Case cases[] = {
        {GameState::GameOver, "MenuFailed", {"OnLose", "ads GameOver"}, "level_end", "Lose level1", "OnLose", 4, 0},
        {GameState::Win,
         "MenuComplete",
         {"OnMenuComplete", "OnWin", "ads Win"},
         "level_up",
         "Complete level1",
         "OnWin",
         5,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        engine::Runtime::Get().Reset();
        // The losing case stores 4 lives, so the count is put back to 5 before the next scene
        // reads it.
        engine::PlayerPrefs::SetInt(game::prefs::kLifes, 5);
        LevelManager::passLevelCounter = 0;
        AddLevelScene("level1", {game_test::Bowl()});
        ASSERT_TRUE(Load("level1").ok());
        // Loading the level sends its own start events. Clearing them here, and creating the
        // recorder only now, leaves just what the end state causes.
        analytics_->log().Clear();
        FlowRecorder flow;
        Controller().SetGameStatus(c.state);

        EXPECT_EQ(flow.What(), c.flow);
        EXPECT_TRUE(engine::Runtime::Get().Find(std::string("CanvasGlobal/") + c.menu));
        const auto& sent = analytics_->log().entries();
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0]["name"], c.analyticsName);
        EXPECT_EQ(sent[0]["parameter"], c.analyticsParameter);
        EXPECT_EQ(sent[1]["name"], c.listenerEvent);
        EXPECT_EQ(sent[1]["value"], 1);
        EXPECT_EQ(game::InitScript::Lifes, c.lives);
        // The stored value is checked as well as the static, because a lost life has to be saved
        // at once and not at some later point.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(game::prefs::kLifes), c.lives);
        EXPECT_EQ(LevelManager::passLevelCounter, c.wins);
    }
    // The rating question depends on this static, so a win counted here must not reach later
    // tests.
    LevelManager::passLevelCounter = 0;
}

TEST_F(LevelManagerTest, ATutorialLevelWaitsForItsPanelAndOneWithoutAPanelPlaysOn) {
    struct Case {
        const char* name;
        int tutorial;
        bool panel;
        GameState after;
        int logLines;
    };
    const Case cases[] = {
        {"no tutorial: straight on to play", 0, true, GameState::Playing, 0},
        {"a tutorial and its panel: the panel shows and play waits", 1, true, GameState::Tutorial, 0},
        {"a tutorial without a panel: play rather than a level stuck", 1, false, GameState::Playing, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime::Get().Reset();
        // The level file is rewritten for each case, so the cache is cleared next; otherwise the
        // tutorial number of the case before would be used.
        WriteLevel(1, 12, c.tutorial);
        engine::Resources::ClearCache();
        LevelSceneLayout layout{game_test::Bowl()};
        if (c.panel) layout.extraPopups = {"Tutorial"};
        AddLevelScene("level1", layout);
        ASSERT_TRUE(Load("level1").ok());
        // Started after the load, so the count covers only the lines caused by entering Tutorial.
        engine::LogCapture log;
        // Entering Tutorial may move straight on to Playing inside the same call, so the state is
        // read afterwards without a step.
        Controller().SetGameStatus(GameState::Tutorial);
        EXPECT_EQ(Controller().gameStatus(), c.after);
        EXPECT_EQ(log.Count("'Tutorial'"), c.logLines);
        if (c.tutorial > 0 && c.panel) {
            EXPECT_TRUE(engine::Runtime::Get().Find("CanvasGlobal/Tutorial"));
        }
    }
}

TEST_F(LevelManagerTest, TheMapAsksForARatingOnEveryShowRateEveryThWin) {
    struct Case {
        int showRateEvery;
        int wins;
        int rated;
        bool shown;
    };
    // The question comes when the number of wins is a multiple of ShowRateEvery: with 2, it comes
    // at 2 and 4 wins but not at 1 or 3. No wins asks nothing, although 0 is a multiple too, and a
    // stored rating silences it for good.
    const Case cases[] = {
        {2, 0, 0, false}, {2, 1, 0, false}, {2, 2, 0, true},
        {2, 3, 0, false}, {2, 4, 0, true},  {0, 4, 0, false},  // 0 turns the question off
        {2, 2, 1, false},                                      // asked and answered
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "every " << c.showRateEvery << ", " << c.wins << " wins, rated " << c.rated);
        engine::Runtime::Get().Reset();
        content_.Write("Settings/GameSettingsScriptable.json",
                       R"({"type": "GameSettingsScriptable", "fields": {"ShowRateEvery": )" +
                           std::to_string(c.showRateEvery) + "}}");
        // Makes the load below read the settings file just written and not the one kept from the
        // previous case.
        engine::Resources::ClearCache();
        engine::PlayerPrefs::SetInt(game::prefs::kRated, c.rated);
        // Set before the load, because the map decides whether to ask while its scene is being
        // created.
        LevelManager::passLevelCounter = c.wins;
        scenes_["map"] = [] {
            SceneBuild scene;
            scene.Object("Rate", scene.Object("CanvasGlobal"));
            scene.Add<LevelManager>(scene.Object("LevelManager"));
            scene.Add<game::InitScript>(scene.Object("InitScript"));
            scene.Activate();
        };
        ASSERT_TRUE(Load("map").ok());
        EXPECT_EQ(engine::Runtime::Get().Find("CanvasGlobal/Rate") != nullptr, c.shown);
    }
    LevelManager::passLevelCounter = 0;
}

TEST_F(LevelManagerTest, PreGameBoostsArePaidForAtTheStartAndTheListIsEmptied) {
    engine::PlayerPrefs::SetInt("Flower", 2);
    engine::PlayerPrefs::SetInt("Spiral", 1);
    engine::PlayerPrefs::SetInt("Moves", 3);
    // Flower and Spiral are spent at the start, going from 2 to 1 and from 1 to 0. Moves keeps its
    // 3 but still leaves the list, so a later level does not inherit the choice.
    game::SaveBoost::boostType = {game::BoostType::Flower, game::BoostType::Moves, game::BoostType::Spiral};
    LevelSceneLayout layout{game_test::Bowl()};
    layout.extra = [](SceneBuild& scene) {
        // Two items, one for each of the two boosts that apply at the start.
        for (int i = 0; i < 2; ++i) {
            engine::GameObject* item = scene.Object("Item");
            item->transform()->SetPosition({static_cast<float>(i), 2.0f, 0.0f});
            scene.Add<game::IDestroyableComponent>(item);
            scene.Add<game::IColorableComponent>(item);
            scene.Add<game::Item>(item);
        }
    };
    AddLevelScene("level1", layout);
    ASSERT_TRUE(Load("level1").ok());

    EXPECT_EQ(engine::PlayerPrefs::GetInt("Flower"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Spiral"), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Moves"), 3) << "an in-game boost is not applied at the start";
    EXPECT_TRUE(game::SaveBoost::boostType.empty());
    // Without specials in the pool the chosen items stay as they were, and usable.
    EXPECT_EQ(engine::FindObjectsOfType<game::Item>().size(), 2u);
}

TEST_F(LevelManagerTest, ItemsAroundAPointAreTheColourPartsOfItemColliders) {
    AddLevelScene("level1", {game_test::Bowl()});
    ASSERT_TRUE(Load("level1").ok());
    struct Placed {
        const char* name;
        engine::Vector2 at;
        int layer;
    };
    // The search circle has radius 1.2 around (0, 4) and each collider has radius 0.5. "near" has
    // its centre 1.0 away and is inside. "touching" is centred 1.6 away, but its edge reaches 1.6
    // - 0.5 = 1.1, so it counts. The edge of "far" is 3.5 away. "not an item" is the closest of
    // all and is left out because of its layer.
    const Placed placed[] = {
        {"near", {1.0f, 4.0f}, game::GameLayers::kItem},
        {"far", {4.0f, 4.0f}, game::GameLayers::kItem},
        {"not an item", {0.5f, 4.0f}, 0},
        {"touching", {0.0f, 5.6f}, game::GameLayers::kItem},
    };
    for (const Placed& p : placed) {
        engine::GameObject* o = engine::GameObject::Create(p.name);
        o->SetLayer(p.layer);
        o->transform()->SetPosition({p.at.x, p.at.y, 0.0f});
        o->AddComponent<engine::CircleCollider2D>()->radius = 0.5f;
        o->AddComponent<game::IColorableComponent>();
    }
    std::vector<std::string> found;
    for (game::IColorableComponent* c : Controller().GetItemsAround({0.0f, 4.0f}, 1.2f))
        found.push_back(c->gameObject()->name());
    // The order is compared too, so results are expected as listed here, not as an unordered set.
    EXPECT_EQ(found, (std::vector<std::string>{"near", "touching"}));
}

TEST_F(LevelManagerTest, TheTimerCountsSecondsOnlyInTimedLevelsAndOnlyWhilePlaying) {
    AddLevelScene("level1", {game_test::Bowl()});
    ASSERT_TRUE(Load("level1").ok());
    LevelManager& lm = Controller();
    Run(3.1f);  // the opening sequence of a level without a goal is over
    ASSERT_EQ(lm.gameStatus(), GameState::Playing);
    lm.RestartTimer();  // a MOVES level: nothing starts
    // Slightly over 2 s, so exactly two whole seconds would be taken if a countdown were running.
    Run(2.05f);
    EXPECT_EQ(lm.Limit, 12);

    lm.limitType = game::LIMIT::TIME;
    lm.RestartTimer();
    lm.RestartTimer();  // a restart replaces the running countdown instead of adding one
    Run(2.05f);
    // One countdown gives 12 - 2 = 10; two running side by side would have given 8.
    EXPECT_EQ(lm.Limit, 10);
    lm.SetGameStatus(GameState::Pause);
    // Pausing sets the time scale to 0, which would stop the ticks by itself. Setting it back to 1
    // lets them come, so the check tests the state rule rather than the frozen clock.
    engine::Time::SetTimeScale(1.0f);  // paused, with the clock left running
    Run(1.0f);
    EXPECT_EQ(lm.Limit, 10) << "no second is taken outside Playing";
    lm.SetGameStatus(GameState::GameOver);
    Run(1.0f);
    lm.SetGameStatus(GameState::Playing);
    // Returning to Playing does not revive the countdown; after an end state it takes another
    // RestartTimer.
    Run(3.0f);
    EXPECT_EQ(lm.Limit, 10) << "a tick in GameOver ends the countdown";
}

TEST_F(LevelManagerTest, TheSocialPlaceholdersAreSwitchedOffWhenTheSceneStarts) {
    LevelSceneLayout layout{game_test::Bowl()};
    layout.extra = [](SceneBuild& scene) {
        engine::GameObject* social = scene.Object("Social");
        scene.Add<game::FacebookManager>(social);
        scene.Add<game::PlayFabManager>(social);
        scene.Add<game::FriendsOnMap>(social);
    };
    AddLevelScene("level1", layout);
    ASSERT_TRUE(Load("level1").ok());
    // Set after the load, because preparation copies the settings over the controller's fields,
    // and before the first frame, which has to switch it off again.
    Controller().FacebookEnable = true;
    Step(1);
    engine::GameObject* social = engine::Runtime::Get().Find("Social");
    EXPECT_FALSE(social->GetComponent<game::FacebookManager>()->enabled());
    EXPECT_FALSE(social->GetComponent<game::PlayFabManager>()->enabled());
    EXPECT_FALSE(social->GetComponent<game::FriendsOnMap>()->enabled());
    EXPECT_FALSE(Controller().FacebookEnable);
}

TEST_F(LevelManagerTest, APopupTheSceneLacksIsReportedOnceNotOnEveryEntry) {
    AddLevelScene("level1", {game_test::Bowl(), nullptr, false});
    ASSERT_TRUE(Load("level1").ok());
    // Captures from here on, so only the six state entries below can add lines.
    engine::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        Controller().SetGameStatus(GameState::WaitForPopup);
        Controller().SetGameStatus(GameState::PreFailed);
    }
    // Each popup is entered three times and reported once under its own path, so the first report
    // does not swallow the second popup's.
    EXPECT_EQ(log.Count("'Canvas/PrePlay'"), 1);
    EXPECT_EQ(log.Count("'Canvas/PreFailed'"), 1);
}

}  // namespace
