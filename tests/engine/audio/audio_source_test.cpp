/*
 * Checks the behaviour of AudioSource as game code sees it, without a real device. Tests start
 * sounds on silent clips, advance time in frames of 1/60 s, and then read the source's state or
 * the AudioLog, where plays, one-shots, pauses and stops are recorded with the volume heard.
 * Listener settings and the log are global, so the fixture resets them on both sides of a test.
 * The last test exercises the log alone and needs no fixture.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_log.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "tests/support/engine_fixture.h"

using namespace engine;
using Kind = AudioLog::Entry::Kind;

namespace {

// A clip of `seconds` of silence at 1 kHz, made in memory.
std::shared_ptr<AudioClip> Clip(const char* name, float seconds,
                                AudioClip::LoadType type = AudioClip::LoadType::Decompress) {
    std::vector<int16_t> samples(static_cast<size_t>(seconds * 1000.0f), 0);
    return AudioClip::FromPcm16(name, samples, 1, 1000, type);
}

class AudioSourceTest : public testing_support::EngineTestWith<AudioSystem> {
protected:
    void SetUp() override {
        EngineTestWith::SetUp();
        AudioSystem::Start({.headless = true});
        AudioListener::SetVolume(1.0f);
        AudioListener::SetPause(false);
        // Last, so that a test starts from an empty log and can index its entries from 0.
        AudioLog::Clear();
    }
    void TearDown() override {
        EngineTest::TearDown();
        AudioListener::SetVolume(1.0f);
        AudioListener::SetPause(false);
        AudioLog::Clear();
    }

    AudioSource* NewSource(const char* name = "Speaker") {
        AudioSource* s = GameObject::Create(name)->AddComponent<AudioSource>();
        // The clip is still unset when the component is added, so nothing has started by now. With
        // the flag off, the log holds only what a test plays itself.
        s->playOnAwake = false;
        return s;
    }
};

TEST_F(AudioSourceTest, HeadlessModeChoosesTheSilentBackend) {
    EXPECT_TRUE(AudioSystem::silent());
    EXPECT_EQ(AudioSystem::backendName(), "silent");
}

TEST_F(AudioSourceTest, PlayAndOneShotsAreLoggedWithTheVolumeHeard) {
    struct Case {
        const char* name;
        float sourceVolume, scale, listenerVolume;
        bool mute;
        float playHeard, shotHeard;
    };
    const Case cases[] = {
        {"everything at full", 1.0f, 1.0f, 1.0f, false, 1.0f, 1.0f},
        {"source at half", 0.5f, 1.0f, 1.0f, false, 0.5f, 0.5f},
        {"source, scale and listener multiply", 0.5f, 0.5f, 0.8f, false, 0.4f, 0.2f},
        {"a muted source is logged but silent", 1.0f, 1.0f, 1.0f, true, 0.0f, 0.0f},
        {"the sound setting at 0", 0.0f, 1.0f, 1.0f, false, 0.0f, 0.0f},
        {"a source volume above 1 counts as 1", 2.0f, 1.0f, 1.0f, false, 1.0f, 1.0f},
        {"a loud one-shot is capped at full", 0.5f, 3.0f, 1.0f, false, 0.5f, 1.0f},
    };
    auto click = Clip("click", 0.2f);
    auto pop = Clip("pop", 0.2f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also drops the Stop entry of the round before, so Play is always entry 0 and the
        // one-shot entry 1.
        AudioLog::Clear();
        AudioListener::SetVolume(c.listenerVolume);
        AudioSource* s = NewSource();
        s->volume = c.sourceVolume;
        s->mute = c.mute;
        s->clip = click;
        s->Play();
        s->PlayOneShot(pop, c.scale);
        // Holds for the muted and zero-volume rows too: playing is about the clock, not about
        // being audible.
        EXPECT_TRUE(s->isPlaying());
        ASSERT_EQ(AudioLog::Entries().size(), 2u);
        const auto& play = AudioLog::Entries()[0];
        EXPECT_EQ(play.kind, Kind::Play);
        EXPECT_EQ(play.clip, "click");
        EXPECT_EQ(play.source, "Speaker");
        EXPECT_NEAR(play.volume, c.playHeard, 1e-6f);
        const auto& shot = AudioLog::Entries()[1];
        EXPECT_EQ(shot.kind, Kind::OneShot);
        EXPECT_EQ(shot.clip, "pop");
        EXPECT_NEAR(shot.volume, c.shotHeard, 1e-6f);
        EXPECT_EQ(shot.muted, c.mute);
        EXPECT_EQ(shot.frame, Time::frameCount());
        s->Stop();
    }
}

// isPlaying speaks of the source's own clip, and none is set here. The second one-shot does not
// cut off the first; both are logged.
TEST_F(AudioSourceTest, OneShotsDoNotMakeTheSourcePlayingAndOverlap) {
    AudioSource* s = NewSource();
    auto pop = Clip("pop", 0.1f);
    s->PlayOneShot(pop);
    s->PlayOneShot(pop, 0.5f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(AudioLog::Count("pop", Kind::OneShot), 2);
}

TEST_F(AudioSourceTest, TheClipPlaysForItsLengthOnTheUnscaledClock) {
    AudioSource* s = NewSource();
    s->clip = Clip("chime", 0.5f);
    Time::SetTimeScale(0.0f);  // a paused game still hears its sounds to the end
    s->Play();
    Step(15);  // 0.25 s
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.25f, 1e-4f);
    // 31 frames in all, about 0.517 s.
    Step(16);  // past 0.5 s
    EXPECT_FALSE(s->isPlaying());
    // A finished clip reports 0, not its length.
    EXPECT_EQ(s->time(), 0.0f);
    // The time scale is global and would otherwise carry over into later tests.
    Time::SetTimeScale(1.0f);
}

TEST_F(AudioSourceTest, ALoopingClipWrapsAndKeepsPlaying) {
    AudioSource* s = NewSource();
    s->clip = Clip("hum", 0.5f);
    s->loop = true;
    s->Play();
    EXPECT_TRUE(AudioLog::Entries().back().loop);
    Step(42);  // 0.7 s
    EXPECT_TRUE(s->isPlaying());
    // 0.7 s less one full pass of 0.5 s.
    EXPECT_NEAR(s->time(), 0.2f, 1e-4f);
    s->loop = false;  // switched off while playing: this pass is the last
    // 18 frames are 0.3 s, which takes the position from 0.2 s to the end of the pass.
    Step(18);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, StopEndsTheClipAndItsOneShotsAndIsLogged) {
    AudioSource* s = NewSource();
    s->clip = Clip("hum", 2.0f);
    s->Play();
    s->PlayOneShot(Clip("pop", 2.0f));
    Step(6);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    // One entry for the clip although a one-shot was running as well.
    EXPECT_EQ(AudioLog::Count("hum", Kind::Stop), 1);
    s->Stop();  // nothing left to stop: not logged again
    EXPECT_EQ(AudioLog::Count("hum", Kind::Stop), 1);
}

TEST_F(AudioSourceTest, PauseHoldsTheClockUntilUnPause) {
    AudioSource* s = NewSource();
    s->clip = Clip("hum", 2.0f);
    s->Play();
    Step(6);
    s->Pause();
    // A paused source counts as not playing, yet keeps its position, unlike a stopped one.
    EXPECT_FALSE(s->isPlaying());
    Step(30);
    // The 30 frames spent paused add nothing to the first 6.
    EXPECT_NEAR(s->time(), 0.1f, 1e-4f);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    Step(6);
    // Continues from 0.1 s instead of starting over.
    EXPECT_NEAR(s->time(), 0.2f, 1e-4f);
    EXPECT_EQ(AudioLog::Count("hum", Kind::Pause), 1);
    EXPECT_EQ(AudioLog::Count("hum", Kind::UnPause), 1);
}

TEST_F(AudioSourceTest, APausedListenerHoldsEverySound) {
    AudioSource* a = NewSource("A");
    AudioSource* b = NewSource("B");
    a->clip = Clip("one", 2.0f);
    b->clip = Clip("two", 2.0f);
    a->Play();
    b->Play();
    // No frame has run since Play, so both clocks stand at exactly 0 and must still do so after 30
    // frames.
    AudioListener::SetPause(true);
    Step(30);
    EXPECT_EQ(a->time(), 0.0f);
    EXPECT_EQ(b->time(), 0.0f);
    AudioListener::SetPause(false);
    Step(6);
    EXPECT_NEAR(a->time(), 0.1f, 1e-4f);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysOnEnableAndDisablingStops) {
    GameObject* o = GameObject::Create("Music");
    // Deactivated before the component is added, so the clip can be set before the source is
    // enabled for the first time.
    o->SetActive(false);
    AudioSource* s = o->AddComponent<AudioSource>();
    s->clip = Clip("theme", 3.0f);
    EXPECT_EQ(AudioLog::Count("theme"), 0);
    o->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(AudioLog::Count("theme"), 1);
    o->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(AudioLog::Count("theme", Kind::Stop), 1);
    o->SetActive(true);
    // A Stop entry for the same clip is in the log by now, so Count without a kind evidently
    // leaves stops out; otherwise this would be 3.
    EXPECT_EQ(AudioLog::Count("theme"), 2) << "every enable plays again";
}

// Two refused calls, one message: the warning is not repeated for the one-shot, and neither call
// leaves a log entry.
TEST_F(AudioSourceTest, ADisabledSourcePlaysNothingAndSaysSoOnce) {
    AudioSource* s = NewSource();
    s->clip = Clip("hum", 1.0f);
    s->SetEnabled(false);
    LogCapture log;
    s->Play();
    s->PlayOneShot(s->clip);
    EXPECT_TRUE(AudioLog::Entries().empty());
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(log.Count("nothing plays"), 1);
}

// Starting a second streamed clip ends the first even though they belong to different sources.
TEST_F(AudioSourceTest, OneStreamedClipPlaysAtATime) {
    AudioSource* a = NewSource("MapMusic");
    AudioSource* b = NewSource("LevelMusic");
    AudioSource* effects = NewSource("Effects");
    a->clip = Clip("map", 1.0f, AudioClip::LoadType::Streaming);
    b->clip = Clip("level", 1.0f, AudioClip::LoadType::Streaming);
    effects->clip = Clip("pop", 1.0f);
    a->Play();
    effects->Play();
    b->Play();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    EXPECT_TRUE(effects->isPlaying()) << "decoded clips are not affected";
    EXPECT_TRUE(AudioLog::Entries().back().streamed);
}

TEST_F(AudioSourceTest, ListenerVolumeIsClampedAndScalesNewSounds) {
    AudioSource* s = NewSource();
    s->clip = Clip("hum", 2.0f);
    s->Play();
    AudioListener::SetVolume(0.25f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.25f);
    s->PlayOneShot(Clip("pop", 0.1f));
    EXPECT_NEAR(AudioLog::Entries().back().volume, 0.25f, 1e-6f);
    // Out-of-range values are pulled to the nearest limit, not refused: 7 becomes 1.
    AudioListener::SetVolume(7.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

}  // namespace

// Records three entries more than fit. Frames 0 to 2 must drop out, leaving 3 to kMaxEntries + 2
// in order. Short and long names alternate, so strings with and without their own heap memory both
// pass through the log.
TEST(AudioLogTest, TheLogKeepsTheLastEntriesOldestFirstAndClearingEmptiesIt) {
    AudioLog::Clear();
    constexpr int kExtra = 3;
    for (int i = 0; i < static_cast<int>(AudioLog::kMaxEntries) + kExtra; ++i) {
        AudioLog::Entry e;
        e.kind = AudioLog::Entry::Kind::OneShot;
        e.clip = i % 2 == 0 ? "even" : "a clip name too long to fit a string's own room";
        e.frame = i;
        AudioLog::Record(std::move(e));
    }
    const AudioLog::EntryList& log = AudioLog::Entries();
    ASSERT_EQ(log.size(), AudioLog::kMaxEntries);
    EXPECT_EQ(log[0].frame, kExtra) << "the oldest went";
    EXPECT_EQ(log.back().frame, static_cast<int>(AudioLog::kMaxEntries) + kExtra - 1);
    int expected = kExtra;
    // Walks the iterator as well as the indexing used above; both must start at the oldest entry.
    for (const AudioLog::Entry& e : log) {
        ASSERT_EQ(e.frame, expected);
        EXPECT_EQ(e.clip, expected % 2 == 0 ? "even" : "a clip name too long to fit a string's own room");
        ++expected;
    }
    // The frames kept are consecutive and start at an odd number, so half of them, rounded down,
    // are even.
    EXPECT_EQ(AudioLog::Count("even", AudioLog::Entry::Kind::OneShot), static_cast<int>(AudioLog::kMaxEntries) / 2);
    AudioLog::Clear();
    EXPECT_TRUE(AudioLog::Entries().empty());
    AudioLog::Entry after;
    after.clip = "after";
    AudioLog::Record(after);
    ASSERT_EQ(AudioLog::Entries().size(), 1u);
    // After a clear the next entry comes first again, wherever the full log had last written.
    EXPECT_EQ(AudioLog::Entries()[0].clip, "after");
}
