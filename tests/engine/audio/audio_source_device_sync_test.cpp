// What reaches the device while sounds play: the engine keeps the clock, so every change of
// volume, pause or end must be passed on, or the device and isPlaying drift apart.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "tests/support/engine_fixture.h"

using namespace engine;

namespace {

// What the device would be doing for one voice. Stopped voices stay in the map, so a test can
// still look at them afterwards.
struct DeviceVoice {
    float volume = 0;
    float pitch = 0;
    bool loop = false;
    bool paused = false;
    bool stopped = false;
};

// Remembers every voice it was asked to play and what happened to it since.
class RecordingBackend final : public AudioBackend {
public:
    // The map belongs to the fixture, because the backend itself is handed over to AudioSystem.
    // The map must therefore outlive the backend's use.
    explicit RecordingBackend(std::map<uint32_t, DeviceVoice>& voices) : voices_(voices) {}
    std::string_view name() const override { return "recording"; }
    bool silent() const override { return false; }
    // Nothing to prepare: Play below never looks at the clip.
    std::shared_ptr<PreparedSound> Prepare(std::vector<uint8_t>, bool, std::string&) override { return nullptr; }
    uint32_t Play(const AudioClip&, float volume, float pitch, bool loop) override {
        // Ids start at 1 and rise in order of starting, which lets tests write voices[1] for the
        // first sound and voices[2] for the second.
        voices_[++last_] = DeviceVoice{volume, pitch, loop, false, false};
        return last_;
    }
    // at() throws for an id that was never given out, so a call with a wrong voice fails loudly
    // here and in the two setters below instead of creating an entry.
    void Stop(uint32_t v) override { voices_.at(v).stopped = true; }
    void SetPaused(uint32_t v, bool paused) override { voices_.at(v).paused = paused; }
    void SetVolume(uint32_t v, float volume) override { voices_.at(v).volume = volume; }

private:
    std::map<uint32_t, DeviceVoice>& voices_;
    uint32_t last_ = 0;
};

// At 1000 Hz a sample is a millisecond: 0.05 s makes 50 samples.
std::shared_ptr<AudioClip> Clip(float seconds) {
    return AudioClip::FromPcm16("hum", std::vector<int16_t>(static_cast<size_t>(seconds * 1000.0f), 0), 1, 1000);
}

class AudioDeviceSyncTest : public testing_support::EngineTestWith<AudioSystem> {
protected:
    void SetUp() override {
        EngineTestWith::SetUp();
        AudioListener::SetVolume(1.0f);
        AudioListener::SetPause(false);
        // Must come before any sound starts, or that sound would go to another backend and be
        // missing from the record.
        AudioSystem::UseBackend(std::make_unique<RecordingBackend>(voices));
        source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    }
    void TearDown() override {
        EngineTest::TearDown();
        AudioListener::SetVolume(1.0f);
        AudioListener::SetPause(false);
        // Puts the silent backend in place while `voices` still exists; the recording one refers
        // to that map, which dies with the fixture.
        AudioSystem::Start({.headless = true});
    }

    std::map<uint32_t, DeviceVoice> voices;
    AudioSource* source = nullptr;
};

// Volume and mute are plain assignments on the source, so they are passed on when a frame runs,
// hence the Step after each change. The one-shot keeps its own scale: 0.4 * 0.5 = 0.2.
TEST_F(AudioDeviceSyncTest, VolumeAndMuteChangesReachPlayingSoundsByTheNextFrame) {
    source->clip = Clip(2.0f);
    source->pitch = 1.25f;
    source->Play();
    source->PlayOneShot(Clip(2.0f), 0.5f);
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_FLOAT_EQ(voices[1].pitch, 1.25f);
    source->volume = 0.4f;
    Step();
    EXPECT_FLOAT_EQ(voices[1].volume, 0.4f);
    EXPECT_FLOAT_EQ(voices[2].volume, 0.2f);
    source->mute = true;
    Step();
    EXPECT_FLOAT_EQ(voices[1].volume, 0.0f);
    EXPECT_FLOAT_EQ(voices[2].volume, 0.0f);
}

// No Step anywhere: unlike changes on a source, those made through the listener's setters must
// arrive before the call returns.
TEST_F(AudioDeviceSyncTest, TheListenerReachesPlayingSoundsAtOnce) {
    source->clip = Clip(2.0f);
    source->Play();
    AudioListener::SetVolume(0.5f);
    EXPECT_FLOAT_EQ(voices[1].volume, 0.5f);
    AudioListener::SetPause(true);
    EXPECT_TRUE(voices[1].paused);
    source->PlayOneShot(Clip(1.0f));
    EXPECT_TRUE(voices[2].paused) << "a sound started under a paused listener waits too";
    AudioListener::SetPause(false);
    EXPECT_FALSE(voices[1].paused);
    EXPECT_FALSE(voices[2].paused);
}

TEST_F(AudioDeviceSyncTest, ASoundWhoseClockEndsIsStoppedOnTheDevice) {
    source->clip = Clip(0.1f);
    source->Play();
    source->PlayOneShot(Clip(0.05f));
    Step(4);  // 0.067 s: the one-shot is over, the clip is not
    EXPECT_TRUE(voices[2].stopped);
    EXPECT_FALSE(voices[1].stopped);
    // Seven frames in all, about 0.117 s. Six would land right on the clip's 0.1 s, where rounding
    // could decide the outcome.
    Step(3);
    EXPECT_TRUE(voices[1].stopped);
    EXPECT_FALSE(source->isPlaying());
}

// The device was told not to loop when the voice began, and the backend has no call to change
// that. So once the clock passes 0.1 s, within the seven frames, the old voice is stopped and a
// new one started with loop set.
TEST_F(AudioDeviceSyncTest, LoopingSwitchedOnMidPlayStartsTheSoundAgainAtTheWrap) {
    source->clip = Clip(0.1f);
    source->Play();
    EXPECT_FALSE(voices[1].loop);
    source->loop = true;
    Step(7);
    EXPECT_TRUE(voices[1].stopped);
    // Checked first because voices[2] would add an empty entry if there were none.
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_TRUE(voices[2].loop);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioDeviceSyncTest, PlayAgainRestartsTheClipButNotItsOneShots) {
    source->clip = Clip(1.0f);
    source->Play();
    source->PlayOneShot(Clip(1.0f));
    Step(6);
    source->Play();
    EXPECT_TRUE(voices[1].stopped);
    EXPECT_FALSE(voices[2].stopped);
    // Exact comparison is fine, as no frame has run since the restart.
    EXPECT_EQ(source->time(), 0.0f);
}

}  // namespace
