/*
 * Tests the sound player on its own: how it fills its clip bank, follows the sound setting, picks
 * random clips, stays the single instance and attaches to the main camera. The fixture writes a
 * few short sound files and installs the setting before NewPlayer creates a player, since both are
 * read at creation. Results are read back as the OneShot entries of AudioLog. SoundBase::Instance
 * is shared by all players, so the order in which they are created and destroyed matters.
 */
#include "game/core/sound_base.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_log.h"
#include "engine/audio/audio_resources.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/serial/resources.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/settings_store.h"
#include "game/core/generated_sounds.h"
#include "game/core/register_core_types.h"
#include "game/core/stored_settings.h"
#include "tests/game/core/temp_content.h"
#include "tests/support/engine_fixture.h"

namespace {

using engine::AudioLog;
using engine::GameObject;
using game::SoundBase;
using Kind = AudioLog::Entry::Kind;

class SoundBaseTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::AudioSystem::Start({.headless = true});
        engine::AudioListener::SetVolume(1.0f);
        engine::AudioListener::SetPause(false);
        // Numbered files become the entries of a list, as pops1 to pops3 do for pops, and the
        // others fill single clips. There is no file for selecting or alert, so those fields stay
        // empty, which the first test relies on.
        for (const char* name : {"click", "pops1", "pops2", "pops3", "gameOver1", "gameOver2", "cash"})
            content_.WriteWav(std::string("sounds/") + name + ".wav", 0.05f);
        engine::Resources::SetRoots({content_.root()});
        engine::RegisterAudioResources();
        game::RegisterCoreTypes();
        // Sound is on by default; tests about the setting itself install their own store or change
        // the value.
        UseSettings(1);
        AudioLog::Clear();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::PlayerPrefs::Use(nullptr);
        engine::Resources::SetRoots({});
        AudioLog::Clear();
    }

    // A fresh settings store in the test's folder with "Sound" set (or absent, for nullopt).
    void UseSettings(std::optional<int> sound) {
        // The saved file is removed first, so a new store in the same folder cannot read back an
        // earlier value. With nullopt the key is then really absent and not 0.
        std::filesystem::remove(content_.root() + "/settings.json");
        auto store = std::make_unique<engine::SettingsStore>(content_.root());
        if (sound) store->SetInt(game::prefs::kSound, *sound);
        engine::PlayerPrefs::Use(std::move(store));
    }

    static SoundBase* NewPlayer(const char* name = "Sounds") {
        return GameObject::Create(name)->AddComponent<SoundBase>();
    }

    static std::vector<AudioLog::Entry> OneShots() {
        std::vector<AudioLog::Entry> out;
        for (const auto& e : AudioLog::Entries())
            if (e.kind == Kind::OneShot) out.push_back(e);
        return out;
    }

    game_test::TempContent content_;
};

// Null entries are turned into text, so a missing clip shows up as a readable mismatch instead of
// being dereferenced.
std::vector<std::string> Names(const SoundBase::Clips& clips) {
    std::vector<std::string> out;
    for (const auto& c : clips) out.push_back(c ? c->name() : "<null>");
    return out;
}

TEST_F(SoundBaseTest, FillsItsBankFromTheGeneratedSoundsAndKeepsWhatTheSceneSet) {
    // The object is built without being activated, so that the authored clip is in place before
    // the player wakes and fills its bank. Adding the component to an active object would wake it
    // with cash still empty.
    GameObject* object = GameObject::CreateUnactivated("Sounds");
    auto authored = std::make_unique<SoundBase>();
    // The clip's name differs from the generated "cash", which is how the check below tells the
    // two apart.
    authored->cash = engine::AudioClip::FromPcm16("authored_cash", std::vector<int16_t>(100, 0), 1, 1000);
    auto* player =
        static_cast<SoundBase*>(object->AddComponent(std::move(authored), engine::ComponentTypeOf<SoundBase>(), false));
    engine::Runtime::Get().ActivateBuilt({object});

    ASSERT_NE(player->click, nullptr);
    EXPECT_EQ(player->click->name(), "click");
    EXPECT_EQ(Names(player->pops), (std::vector<std::string>{"pops1", "pops2", "pops3"}));
    EXPECT_EQ(Names(player->gameOver), (std::vector<std::string>{"gameOver1", "gameOver2"}));
    EXPECT_TRUE(player->selecting.empty()) << "no generated selecting sounds in this content";
    EXPECT_EQ(player->alert, nullptr);
    ASSERT_NE(player->cash, nullptr);
    EXPECT_EQ(player->cash->name(), "authored_cash") << "an authored clip is not replaced";
    ASSERT_TRUE(player->audioSource);
    EXPECT_EQ(player->audioSource->gameObject(), object);
}

TEST_F(SoundBaseTest, PlaysOneShotsAtTheVolumeOfTheSoundSetting) {
    struct Case {
        const char* name;
        std::optional<int> sound;
        float heard;
    };
    const Case cases[] = {
        {"sound on", 1, 1.0f},
        {"sound off: the call succeeds, nothing is heard", 0, 0.0f},
        {"never set (before the first-launch grant)", std::nullopt, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous row's player has to go first, as a second one would destroy itself. The
        // setting is then installed before the new player reads it.
        engine::Runtime::Get().Reset();
        UseSettings(c.sound);
        AudioLog::Clear();
        SoundBase* player = NewPlayer();
        player->PlaySound(player->click);
        player->PlaySound(player->click);
        player->PlaySound(nullptr);
        auto shots = OneShots();
        // Three calls leave two entries, because the null clip is not logged. The count is the
        // same with sound off, where only the volume drops to 0.
        ASSERT_EQ(shots.size(), 2u) << "one-shots overlap; a null clip plays nothing";
        for (const auto& shot : shots) {
            EXPECT_EQ(shot.clip, "click");
            EXPECT_EQ(shot.source, "Sounds");
            EXPECT_FLOAT_EQ(shot.volume, c.heard);
        }
    }
}

TEST_F(SoundBaseTest, TheSoundSwitchActsOnPlayersAlreadyRunning) {
    SoundBase* player = NewPlayer();
    // The stored value and the running player are separate: writing the preference is followed by
    // ApplySoundSetting, which passes the new value on to the player.
    engine::PlayerPrefs::SetInt(game::prefs::kSound, 0);
    player->ApplySoundSetting();
    player->PlaySound(player->click);
    engine::PlayerPrefs::SetInt(game::prefs::kSound, 1);
    player->ApplySoundSetting();
    player->PlaySound(player->click);
    auto shots = OneShots();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_FLOAT_EQ(shots[0].volume, 0.0f);
    EXPECT_FLOAT_EQ(shots[1].volume, 1.0f);
}

TEST_F(SoundBaseTest, PlaySoundsRandomPlaysOneClipOfTheListAndNothingForAnEmptyList) {
    SoundBase* player = NewPlayer();
    // A player is alive here, so the silence is due to the empty list and not to a missing
    // instance.
    SoundBase::PlaySoundsRandom({});
    EXPECT_TRUE(OneShots().empty());

    constexpr int kCalls = 300;
    for (int i = 0; i < kCalls; ++i) SoundBase::PlaySoundsRandom(player->pops);
    std::map<std::string, int> counts;
    for (const auto& shot : OneShots()) ++counts[shot.clip];
    ASSERT_EQ(OneShots().size(), static_cast<size_t>(kCalls)) << "one clip per call";
    // Uniform over three clips: each far from zero.
    for (const char* name : {"pops1", "pops2", "pops3"}) EXPECT_GT(counts[name], kCalls / 6) << name;
    // Reading counts[name] adds a missing name with 0, so a size of 3 shows that no other clip was
    // played.
    EXPECT_EQ(counts.size(), 3u);
}

TEST_F(SoundBaseTest, PlaySoundsRandomWithoutALivePlayerIsSilent) {
    SoundBase* player = NewPlayer();
    // The list is copied while the player still exists, because its own list goes away with it.
    SoundBase::Clips pops = player->pops;
    engine::Destroy(player->gameObject());
    // Destroy takes effect at the end of the frame, so one frame has to run before the instance is
    // gone.
    Step();
    EXPECT_EQ(SoundBase::Instance, nullptr);
    SoundBase::PlaySoundsRandom(pops);
    EXPECT_TRUE(OneShots().empty());
}

TEST_F(SoundBaseTest, RandomSoundsLeaveTheGameplaySequenceAlone) {
    SoundBase* player = NewPlayer();
    // Both runs start from the same seed and draw 20 numbers. If choosing a clip drew from this
    // generator too, the second run would be shifted from its first number on, so the sequences
    // can be compared exactly.
    engine::Random::InitState(11);
    std::vector<float> plain;
    for (int i = 0; i < 20; ++i) plain.push_back(engine::Random::value());
    engine::Random::InitState(11);
    std::vector<float> withSounds;
    for (int i = 0; i < 20; ++i) {
        SoundBase::PlaySoundsRandom(player->pops);
        withSounds.push_back(engine::Random::value());
    }
    EXPECT_EQ(plain, withSounds);
}

TEST_F(SoundBaseTest, ASecondPlayerDestroysItsOwnObjectAtTheEndOfTheFrame) {
    SoundBase* first = NewPlayer("First");
    GameObject* secondObject = GameObject::Create("Second");
    secondObject->AddComponent<SoundBase>();
    // The Ref turns false once its object is destroyed, so it can be asked after the frame; the
    // raw pointer may be used only before it.
    engine::Ref<GameObject> second(secondObject);

    EXPECT_EQ(SoundBase::Instance.get(), first);
    ASSERT_TRUE(second) << "its Awake ran and the object lives until the frame's destroy step";
    EXPECT_TRUE(secondObject->markedForDestroy());
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(SoundBase::Instance.get(), first);
    // The first player must still work after the second has gone, so the second's removal may not
    // clear the instance or the clips.
    first->PlaySound(first->click);
    EXPECT_EQ(OneShots().size(), 1u);
}

TEST_F(SoundBaseTest, RidesOnTheMainCamera) {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform()->SetPosition({3, 4, -10});
    SoundBase* player = NewPlayer();
    // The player is created without a parent and finds the camera by itself. Being a child, it
    // follows the camera's move from (3, 4, -10) to (8, 1, -10), and the equal positions show that
    // it sits there without an offset.
    ASSERT_EQ(player->transform()->parent(), camera->transform());
    camera->transform()->SetPosition({8, 1, -10});
    EXPECT_FLOAT_EQ(player->transform()->position().x, 8);
    EXPECT_FLOAT_EQ(player->transform()->position().y, 1);
    EXPECT_FLOAT_EQ(player->transform()->position().z, -10);
}

TEST_F(SoundBaseTest, APlayerOnTheCameraItselfStaysWhereItIs) {
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    SoundBase* player = camera->AddComponent<SoundBase>();
    // Here the player's object is the camera, which cannot become its own parent, so it stays a
    // root object.
    EXPECT_EQ(player->transform()->parent(), nullptr);
    EXPECT_EQ(SoundBase::Instance.get(), player);
}

// The bank's field names must be the names the sound generator writes, or a field stays
// silently empty; checked against this build's generated sounds.
TEST_F(SoundBaseTest, EveryBankFieldFindsItsGeneratedSound) {
    const char* generated = std::getenv("CHAINFALL_CONTENT_DIR");
    ASSERT_TRUE(generated && std::filesystem::exists(std::filesystem::path(generated) / "sounds" / "click.wav"))
        << "CHAINFALL_CONTENT_DIR must hold this build's generated sounds (ctest sets it; build the "
           "generated_content target)";
    // The roots are switched before the player is created, because that is when the bank is
    // filled.
    engine::Resources::SetRoots({generated});
    SoundBase* player = NewPlayer();
    // Walking the registered fields means that a clip field added and registered later is checked
    // without a change here.
    for (const engine::FieldInfo& field : engine::TypeOf<SoundBase>().fields) {
        SCOPED_TRACE(field.name);
        // Locate returns an untyped address, so the cast is valid only after valueType has been
        // compared. Fields that are neither a clip nor a list of clips are passed over.
        const void* slot = field.Locate(static_cast<const void*>(player));
        if (field.valueType == typeid(SoundBase::Clip)) {
            EXPECT_NE(*static_cast<const SoundBase::Clip*>(slot), nullptr);
        } else if (field.valueType == typeid(SoundBase::Clips)) {
            const auto& clips = *static_cast<const SoundBase::Clips*>(slot);
            EXPECT_FALSE(clips.empty());
            for (const auto& clip : clips) EXPECT_NE(clip, nullptr);
        }
    }
    // The loop accepts any list that is not empty, so the lists whose length matters are checked
    // separately.
    EXPECT_EQ(player->selecting.size(), 12u) << "one rising step per chain item";
    EXPECT_GE(player->complete.size(), 2u) << "the end bonus plays the second entry";
    EXPECT_GE(player->gameOver.size(), 1u);
    // The music player's two loops come from the same place.
    EXPECT_NE(game::LoadGeneratedSound("music_map"), nullptr);
    EXPECT_NE(game::LoadGeneratedSound("music_level"), nullptr);
}

}  // namespace
