/*
 * Loads the shipped map and levels with all types registered and checks that effects are heard
 * from the main camera and that each level reports its start. SetUp runs audio headless and
 * replaces the settings and analytics with its own, so nothing is really played or sent. The tests
 * act on the loaded scene and then read two logs: AudioLog for effects and the recording analytics
 * for events.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/all_types.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_log.h"
#include "engine/audio/audio_resources.h"
#include "engine/audio/audio_system.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/serial/object_template.h"
#include "engine/serial/resources.h"
#include "engine/services/analytics.h"
#include "engine/services/recording_services.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/settings_store.h"
#include "game/core/events_listener.h"
#include "game/core/game_state.h"
#include "game/core/level_manager.h"
#include "game/core/level_scene_loader.h"
#include "game/core/sound_base.h"
#include "game/core/stored_settings.h"
#include "tests/game/core/temp_content.h"
#include "tests/support/engine_fixture.h"

// The map and the levels as they ship: what they carry for sound and for the level events.
namespace {

using engine::AudioLog;

class ShippedScenesTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        app::RegisterAllTypes();
        engine::Application::state().playing = true;
        engine::AudioSystem::Start({.headless = true});
        engine::AudioListener::SetVolume(1.0f);
        auto store = std::make_unique<engine::SettingsStore>(settingsFolder_.root());
        // Sound has to be on before a scene is loaded: a player takes its volume from this
        // setting, and effects at volume 0 are not counted below.
        store->SetInt(game::prefs::kSound, 1);
        engine::PlayerPrefs::Use(std::move(store));
        auto analytics = std::make_unique<engine::RecordingAnalytics>();
        // The pointer is taken before ownership moves to Analytics, and is valid only while this
        // recorder stays installed.
        analytics_ = analytics.get();
        engine::Analytics::Install(std::move(analytics));
        std::vector<std::string> roots{game_test::SourceContentDir()};
        // Without the variable only the source content is searched, and the clips that come from
        // generated sounds are then not found.
        if (const char* generated = std::getenv("CHAINFALL_CONTENT_DIR")) roots.emplace_back(generated);
        engine::Resources::ClearCache();
        engine::Resources::SetRoots(roots);
        engine::InstallContentLoaders();
        engine::RegisterAudioResources();
        game::InstallLevelSceneLoader();
        AudioLog::Clear();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::SceneManager::SetLoader({});
        // A fresh recorder takes the place of the test's own, so analytics_ must not be used from
        // here on.
        engine::Analytics::Install(std::make_unique<engine::RecordingAnalytics>());
        engine::PlayerPrefs::Use(nullptr);
        engine::Resources::SetRoots({});
        engine::Resources::ClearCache();
        AudioLog::Clear();
    }

    // Effects the player heard from the main camera's source, by clip name.
    static int HeardFromTheCamera(const std::string& clip) {
        int n = 0;
        // An effect played with sound off is still logged, at volume 0, so the volume condition is
        // what separates heard from merely played.
        for (const AudioLog::Entry& e : AudioLog::Entries())
            n += e.kind == AudioLog::Entry::Kind::OneShot && e.clip == clip && e.source == "Main Camera" && e.volume > 0
                     ? 1
                     : 0;
        return n;
    }

    bool Reported(const std::string& event, int level) const {
        // A missing value reads as -1, which matches no level number, so an event without one is
        // never taken for a level's report.
        for (const auto& entry : analytics_->log().entries())
            if (entry.value("kind", "") == "custom" && entry.value("name", "") == event && entry.value("value", -1) == level)
                return true;
        return false;
    }

    game_test::TempContent settingsFolder_;
    engine::RecordingAnalytics* analytics_ = nullptr;
};

TEST_F(ShippedScenesTest, TheMapAndEveryLevelPlayEffectsFromTheMainCameraAndLevelsReportTheirStart) {
    ASSERT_FALSE(game_test::SourceContentDir().empty()) << "CHAINFALL_SOURCE_DIR must name the repository (ctest sets it)";
    std::vector<std::string> scenes{"map"};
    for (const std::string& level : game::ShippedLevelSceneNames()) scenes.push_back(level);
    // The map alone would let the loop pass without testing a single level, so at least one level
    // name is required.
    ASSERT_GE(scenes.size(), 2u);
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        // The runtime and both logs are emptied for each scene; otherwise a click or start event
        // of the scene before could satisfy the checks.
        engine::Runtime::Get().Reset();
        analytics_->log().Clear();
        AudioLog::Clear();
        engine::Status loaded = engine::Runtime::Get().LoadSceneNow(scene);
        ASSERT_TRUE(loaded.ok()) << loaded.error().ToString();

        game::SoundBase* player = game::SoundBase::Instance.get();
        ASSERT_NE(player, nullptr) << "without a live player every effect is skipped";
        engine::GameObject* camera = engine::Runtime::Get().FindWithTag("MainCamera");
        ASSERT_NE(camera, nullptr);
        // The player may be the camera itself or sit below it. In both cases the effect must be
        // logged with the camera as its source.
        EXPECT_TRUE(player->gameObject() == camera || player->transform()->IsChildOf(camera->transform()));
        ASSERT_NE(player->click, nullptr) << "the bank is filled from the generated sounds";
        player->PlaySound(player->click);
        EXPECT_EQ(HeardFromTheCamera("click"), 1);

        if (scene == "map") continue;
        EXPECT_NE(engine::FindObjectOfType<game::EventsListener>(), nullptr);
        // The number is what follows "level": "level12" gives 12. A name without digits there
        // would make std::stoi throw.
        const int level = std::stoi(scene.substr(std::string("level").size()));
        EXPECT_TRUE(Reported("OnEnterGame", level)) << "the level reports its start with its number";
    }
}

TEST_F(ShippedScenesTest, AnEffectOfTheLevelFlowIsHeardInTheFirstLevel) {
    ASSERT_TRUE(engine::Runtime::Get().LoadSceneNow("level1").ok());
    game::LevelManager& lm = *game::LevelManager::THIS;
    // The level opens with its banner, so frames are run until play begins, at most 600 of them.
    // The assertion after the loop tells a level that never got there from one that did.
    for (int frame = 0; frame < 10 * 60 && lm.gameStatus() != game::GameState::Playing; ++frame) Step(1);
    ASSERT_EQ(lm.gameStatus(), game::GameState::Playing);
    // The method is called directly, so the test does not depend on the board running out of
    // matches.
    lm.NoMatches();
    EXPECT_EQ(HeardFromTheCamera("noMatch"), 1) << "the regeneration sound";
}

}  // namespace
