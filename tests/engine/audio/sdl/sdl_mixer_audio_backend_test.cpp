#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_log.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

// The mixer path runs against SDL's dummy driver: no sound card needed, the same decoding,
// channels and music calls as on a real device.
class SdlMixerAudioBackendTest : public testing_support::EngineTestWith<AudioSystem> {
protected:
    void SetUp() override {
        EngineTestWith::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        AudioLog::Clear();
    }
    void TearDown() override {
        EngineTest::TearDown();
        AudioSystem::Start({.headless = true});
        unsetenv("SDL_AUDIODRIVER");
    }
};

std::vector<int16_t> Tone(int frames, int channels) {
    std::vector<int16_t> s(static_cast<size_t>(frames * channels));
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(8000.0 * std::sin(static_cast<double>(i) * 0.05));
    return s;
}

TEST_F(SdlMixerAudioBackendTest, TheDummyDriverCountsAsNoDeviceUnlessAccepted) {
    LogCapture log;
    AudioSystem::Start({});
    EXPECT_TRUE(AudioSystem::silent());
    EXPECT_TRUE(log.Contains("no sound device"));
    AudioSystem::Start({.acceptDummyDriver = true});
    EXPECT_FALSE(AudioSystem::silent());
    EXPECT_EQ(AudioSystem::backendName(), "sdl_mixer (dummy driver)");
}

// What pitch does to the sound itself is checked on the resampled copies (pitched_chunk_test);
// here a pitched source only has to play through the device like any other.
TEST_F(SdlMixerAudioBackendTest, DecodesPlaysStreamsAndClosesWithClipsStillAlive) {
    AudioSystem::Start({.channels = 4, .acceptDummyDriver = true});
    ASSERT_FALSE(AudioSystem::silent());
    auto tone = AudioClip::FromPcm16("tone", Tone(4410, 1), 1, 22050);
    auto theme = AudioClip::FromPcm16("theme", Tone(22050, 2), 2, 22050, AudioClip::LoadType::Streaming);
    ASSERT_NE(tone, nullptr);
    ASSERT_NE(theme, nullptr);
    EXPECT_NE(tone->prepared(), nullptr) << "decoded for the device";
    EXPECT_NE(theme->prepared(), nullptr);

    AudioSource* effects = GameObject::Create("Effects")->AddComponent<AudioSource>();
    AudioSource* music = GameObject::Create("Music")->AddComponent<AudioSource>();
    effects->clip = tone;
    effects->pitch = 1.5f;
    effects->Play();
    for (int i = 0; i < 10; ++i) effects->PlayOneShot(tone, 0.5f);  // more than the channels: the rest go unheard
    music->clip = theme;
    music->loop = true;
    music->Play();
    AudioListener::SetVolume(0.5f);
    AudioListener::SetPause(true);
    AudioListener::SetPause(false);
    AudioListener::SetVolume(1.0f);
    Step(5);
    EXPECT_TRUE(effects->isPlaying());
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(AudioLog::Count("tone", AudioLog::Entry::Kind::OneShot), 10) << "requests are logged whether heard or not";
    effects->Stop();

    // Closing the device with sounds playing and clips held by sources and by the test.
    AudioSystem::Shutdown();
    EXPECT_TRUE(AudioSystem::silent());
    music->Play();
    effects->PlayOneShot(tone);
    Step(2);
    EXPECT_TRUE(music->isPlaying());
}

}  // namespace
