/*
 * Checks the music player that outlives scene loads: which instance stays, which loop it plays for
 * a scene, and how the stored switch, Stop, EnsurePlaying and Restart act on its audio source. The
 * fixture writes clips and scenes to a temporary folder and loads them through the engine, so each
 * load brings in another MusicBase that must give way to the one in Instance. Counting plays in
 * AudioLog tells a loop that carried on from one that was started again, which the clip name alone
 * cannot show.
 */
#include "game/core/music_base.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_log.h"
#include "engine/audio/audio_resources.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/serial/object_template.h"
#include "engine/serial/resources.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/settings_store.h"
#include "game/core/register_core_types.h"
#include "game/core/stored_settings.h"
#include "tests/game/core/temp_content.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::AudioLog;
using engine::Runtime;
using game::MusicBase;
using Kind = AudioLog::Entry::Kind;

// Every scene brings its own music player, as the authored scenes do; only the first lives on.
constexpr const char* kSceneWithMusic = R"({"objects": [{"name": "Music", "components": [{"type": "MusicBase"}]}]})";

// Starts audio without a device and installs the content, the types and a settings store with
// music switched on.
class MusicBaseTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::AudioSystem::Start({.headless = true});
        // Volume and pause are set through the class, not on an object, so they are put to known
        // values for each test.
        engine::AudioListener::SetVolume(1.0f);
        engine::AudioListener::SetPause(false);
        content_.WriteWav("sounds/music_map.wav", 0.5f);
        content_.WriteWav("sounds/music_level.wav", 0.5f);
        for (const char* scene : {"map", "level3", "level4"})
            content_.Write(std::string("scenes/") + scene + ".json", kSceneWithMusic);
        // Roots, loaders and types all have to be in place before the first Load, because the
        // scene files name MusicBase by its type string.
        engine::Resources::SetRoots({content_.root()});
        engine::InstallContentLoaders();
        engine::RegisterAudioResources();
        game::RegisterCoreTypes();
        auto store = std::make_unique<engine::SettingsStore>(content_.root());
        store->SetInt(game::prefs::kMusic, 1);
        engine::PlayerPrefs::Use(std::move(store));
        // Play counts start from zero in each test, so the exact numbers below hold.
        AudioLog::Clear();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::PlayerPrefs::Use(nullptr);
        engine::Resources::SetRoots({});
        AudioLog::Clear();
    }

    // A failed load ends this helper but not the calling test, which goes on to its next line.
    void Load(const char* scene) {
        ASSERT_TRUE(Runtime::Get().LoadSceneNow(scene).ok()) << scene;
        Step();  // the new scene's own player goes at the end of this frame
    }

    // The name of the clip being heard, or an empty string when there is no player, no source, no
    // clip or the source is stopped.
    static std::string Playing() {
        auto* music = MusicBase::Instance.get();
        if (!music || !music->source() || !music->source()->isPlaying() || !music->source()->clip) return "";
        return music->source()->clip->name();
    }

    game_test::TempContent content_;
};

TEST_F(MusicBaseTest, TheFirstPlayerSurvivesSceneLoadsAndPlaysTheLoopOfEachScene) {
    Load("map");
    // A reference of its own, so the test can tell later whether this very object is still alive
    // and still the instance.
    engine::Ref<MusicBase> first(MusicBase::Instance.get());
    ASSERT_TRUE(first);
    EXPECT_EQ(Playing(), "music_map");

    Load("level3");
    EXPECT_TRUE(first) << "kept across the scene load";
    EXPECT_EQ(MusicBase::Instance, first);
    EXPECT_EQ(engine::FindObjectsOfType<MusicBase>().size(), 1u) << "the level scene's own player removed itself";
    EXPECT_EQ(Playing(), "music_level");

    Load("level4");
    // One play covers both level3 and level4, since the two scenes share a loop.
    EXPECT_EQ(AudioLog::Count("music_level", Kind::Play), 1) << "the level loop carries on from level to level";

    Load("map");
    EXPECT_EQ(Playing(), "music_map");
    // One play for the first visit and one for the return, because the level loop had taken over
    // in between.
    EXPECT_EQ(AudioLog::Count("music_map", Kind::Play), 2);
    EXPECT_EQ(MusicBase::Instance, first);
}

TEST_F(MusicBaseTest, TheVolumeFollowsTheMusicSwitchAlsoAfterASceneLoad) {
    // Stored before the scene is loaded, so the player has to read the switch as it starts.
    engine::PlayerPrefs::SetInt(game::prefs::kMusic, 0);
    Load("map");
    MusicBase* music = MusicBase::Instance.get();
    ASSERT_NE(music, nullptr);
    EXPECT_FLOAT_EQ(music->source()->volume, 0.0f);
    EXPECT_TRUE(music->source()->isPlaying()) << "switched off means silent, not stopped";

    engine::PlayerPrefs::SetInt(game::prefs::kMusic, 1);
    // The new value is stored first and then applied to the player that is already running.
    music->ApplyMusicSetting();
    EXPECT_FLOAT_EQ(music->source()->volume, 1.0f);

    // ApplyMusicSetting is not called this time: the scene load has to bring the surviving player
    // back in line with the switch.
    engine::PlayerPrefs::SetInt(game::prefs::kMusic, 0);
    Load("level3");
    EXPECT_FLOAT_EQ(music->source()->volume, 0.0f);
}

// The play count runs 1 for the load, 2 for EnsurePlaying after the stop, still 2 for the repeated
// call, and 3 for Restart, which starts over even while the loop is playing.
TEST_F(MusicBaseTest, StopEnsurePlayingAndRestart) {
    Load("level3");
    MusicBase* music = MusicBase::Instance.get();
    ASSERT_NE(music, nullptr);
    music->Stop();
    EXPECT_EQ(Playing(), "");
    music->EnsurePlaying();
    EXPECT_EQ(Playing(), "music_level");
    music->EnsurePlaying();
    EXPECT_EQ(AudioLog::Count("music_level", Kind::Play), 2) << "already playing: not started over";
    music->Restart();
    EXPECT_EQ(AudioLog::Count("music_level", Kind::Play), 3);
    EXPECT_FLOAT_EQ(music->source()->time(), 0.0f);
}

TEST_F(MusicBaseTest, TheLoopForASceneFallsBackToAnyClipItHas) {
    Load("map");
    MusicBase* music = MusicBase::Instance.get();
    ASSERT_NE(music, nullptr);
    // The player's own list holds the map loop at index 0 and the level loop at index 1; the cases
    // below rearrange these two clips.
    auto map = music->music.at(0);
    auto level = music->music.at(1);
    struct Case {
        const char* name;
        std::vector<MusicBase::Clip> clips;
        const char* scene;
        std::shared_ptr<engine::AudioClip> expected;
    };
    // The list may be shorter than two entries or hold a null. With {map} a level scene has no
    // entry of its own and gets the map loop, with {nullptr, level} the map scene gets the level
    // loop, and an empty list gives null.
    const Case cases[] = {
        {"map scene", {map, level}, "map", map},
        {"level scene", {map, level}, "level12", level},
        {"any other scene plays the map loop", {map, level}, "title", map},
        {"no level loop", {map}, "level12", map},
        {"no map loop", {nullptr, level}, "map", level},
        {"nothing at all", {}, "map", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        music->music = c.clips;
        // LoopFor is asked directly by scene name, so no scene has to be loaded for a case.
        EXPECT_EQ(music->LoopFor(c.scene), c.expected);
    }
}

}  // namespace
