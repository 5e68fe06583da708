/*
 * Plays small JSON timelines through a PlayableDirector and checks what the tracks do, in which
 * frame and in which order. Signals, custom clips and the director's stopped event append to one
 * shared call list, mostly as text ending in the frame number, so a single comparison covers
 * content, timing and order. MakeDirector parses a timeline and wires up the director, a test then
 * drives it with Play, Frames, SetTime, Evaluate, Pause or Stop, and the list is read at the end.
 * Behaviour names have to be registered before a timeline that uses them is parsed, which SetUp
 * takes care of.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/playable_director.h"
#include "engine/anim/timeline_asset.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "tests/engine/anim/anim_test_support.h"

using namespace engine;
using nlohmann::json;

namespace playable_director_test {

// Writes what a custom clip is told to the call list: "play@1", "frame 0.25@2", "pause@5".
class Recorder : public TimelineClipBehaviour {
public:
    // The default shows up in the call list when a clip gives no "fields", as in the looping test.
    std::string label = "clip";

    void OnPlay(const TimelineFrame&) override { Note("play"); }
    // t is the progress through the clip from 0 to 1, not seconds. The expected text "0.25"
    // depends on times that are exact in binary; a rounded time would print more digits.
    void ProcessFrame(const TimelineFrame&, float t) override { Note(fmt::format("frame {}", t)); }
    void OnPause(const TimelineFrame&) override { Note("pause"); }

private:
    // Appends the current frame number, so a call told between two steps carries the number of the
    // frame before it.
    void Note(const std::string& what) {
        testing_support::Calls().push_back(label + " " + what + "@" + std::to_string(Time::frameCount()));
    }
};

// Stops its director from inside its own callback, then still uses itself.
class Stopper : public TimelineClipBehaviour {
public:
    // The member is changed after Stop returns, so the behaviour has to stay alive until its
    // callback ends, even though the director has already been stopped.
    void ProcessFrame(const TimelineFrame& frame, float) override {
        frame.director.Stop();
        ++frames;
        testing_support::Calls().push_back("stopper ran " + std::to_string(frames));
    }
    int frames = 0;
};

}  // namespace playable_director_test

// Makes label known by name, which lets the "fields" object of a clip set it; a key that is not
// reflected is reported as an unknown field.
REFLECT(playable_director_test::Recorder, label)

namespace {

using playable_director_test::Recorder;

class PlayableDirectorTest : public anim_test::AnimTest {
protected:
    // Exact in binary, so adding it up gives no drift: frame 4 is exactly 0.5 s, and a clip edge
    // or signal there is met in that very frame.
    static constexpr float kStep = 0.25f / 2;  // 1/8 s

    void SetUp() override {
        AnimTest::SetUp();
        // The string is what "behaviour" names in the JSON. Parsing a clip with an unregistered
        // name fails.
        TimelineClipBehaviours::Register<Recorder>("Recorder");
        TimelineClipBehaviours::Register<playable_director_test::Stopper>("Stopper");
    }

    // Builds the director without starting it, so a test can still add bound objects or set the
    // time first.
    PlayableDirector* MakeDirector(const json& timeline, DirectorWrapMode wrap = DirectorWrapMode::Hold) {
        auto asset = TimelineAssetFromJson(timeline, "timelines/test.json");
        // EXPECT rather than ASSERT, since GoogleTest's ASSERT macros need a function that returns
        // void. After a failed parse the director simply gets a null asset.
        EXPECT_TRUE(asset.ok()) << (asset.ok() ? "" : asset.error().ToString());
        object_ = GameObject::Create("Stage");
        // Signals call their method on the director's own object, so the component that answers
        // Count, Say and Ping sits here.
        object_->AddComponent<anim_test::Receiver>();
        auto* director = object_->AddComponent<PlayableDirector>();
        director->extrapolationMode = wrap;
        director->playableAsset = asset.ok() ? asset.value() : nullptr;
        // Goes into the same list as the clip and signal calls, which is how a test can tell that
        // a clip was paused before stopped was raised.
        director->stopped.AddListener([](PlayableDirector&) {
            testing_support::Calls().push_back("stopped@" + std::to_string(Time::frameCount()));
        });
        return director;
    }

    void Frames(int n) { Step(n, kStep); }

    // Null until MakeDirector has run. Tests with a "binding" parent the bound object under it.
    GameObject* object_ = nullptr;
};

// A signal at 0.5 s calling Receiver.Count(1) on the director's object; the timeline lasts 1 s.
json SignalTimeline() {
    // In nlohmann::json braces, a list made up of pairs that start with a string becomes an
    // object, and other lists become arrays. The extra brace level around a track or signal is
    // therefore an array with one element; dropping it would change the structure.
    return {{"duration", 1.0},
            {"tracks", {{{"type", "Signal"}, {"signals", {{{"time", 0.5}, {"method", "Count"}, {"argument", 1}}}}}}}};
}

TEST_F(PlayableDirectorTest, ASignalFiresOncePerPassOfPlayback) {
    PlayableDirector* director = MakeDirector(SignalTimeline(), DirectorWrapMode::Loop);
    director->Play();
    Frames(20);  // 2.5 s: passes at 0.5, 1.5 and 2.5
    // At 1/8 s a frame, 0.5, 1.5 and 2.5 s are frames 4, 12 and 20. The signal fires in the frame
    // that lands on it and is not repeated in the next one.
    EXPECT_EQ(calls(), (std::vector<std::string>{"Count(1)@4", "Count(1)@12", "Count(1)@20"}));
}

TEST_F(PlayableDirectorTest, ASignalNeverFiresOnEvaluateOrATimeJump) {
    PlayableDirector* director = MakeDirector(SignalTimeline());
    director->SetTime(0.5);
    director->Evaluate();
    director->SetTime(0.75);
    director->Evaluate();
    director->Play();
    Frames(1);                // plays 0.75 -> 0.875
    director->SetTime(0.25);  // back over the signal
    director->Pause();
    director->Evaluate();
    EXPECT_TRUE(calls().empty());
    director->Play();
    Frames(2);  // 0.25 -> 0.5: a new pass over it fires it again
    EXPECT_EQ(calls(), (std::vector<std::string>{"Count(1)@3"}));
}

TEST_F(PlayableDirectorTest, ALongFrameFiresEverySignalItJumpsOverAndPastTheEnd) {
    const json timeline = {{"duration", 0.25},
                           {"tracks",
                            {{{"type", "Signal"},
                              {"signals",
                               {{{"time", 0.05}, {"method", "Say"}, {"argument", "a"}},
                                {{"time", 0.1}, {"method", "Say"}, {"argument", "b"}},
                                {{"time", 0.25}, {"method", "Say"}, {"argument", "end"}}}}}}}};
    PlayableDirector* director = MakeDirector(timeline, DirectorWrapMode::None);
    director->Play();
    Step(1, 0.15f);  // 0 -> 0.15 in one frame
    Step(1, 0.15f);  // and past the end
    // The second step would reach 0.30 s, beyond the 0.25 s duration. The signal on the end still
    // fires, and it does so before stopped is raised.
    EXPECT_EQ(calls(), (std::vector<std::string>{"Say(a)@1", "Say(b)@1", "Say(end)@2", "stopped@2"}));
    EXPECT_EQ(director->state(), PlayState::Stopped);
    EXPECT_EQ(director->time(), 0.0) << "None goes back to the initial time";
}

TEST_F(PlayableDirectorTest, ASignalAtTheStartFiresOnTheFirstFrame) {
    const json timeline = {{"duration", 1.0},
                           {"tracks", {{{"type", "Signal"}, {"signals", {{{"time", 0.0}, {"method", "Ping"}}}}}}}};
    PlayableDirector* director = MakeDirector(timeline, DirectorWrapMode::Loop);
    director->Play();
    Frames(9);  // the loop wraps at frame 8: the next pass starts with the signal again
    // Eight frames make 1.0 s, which wraps to 0, where the signal sits. It fires in the wrapping
    // frame itself and not once more in frame 9.
    EXPECT_EQ(calls(), (std::vector<std::string>{"Ping@1", "Ping@8"}));
}

// A custom clip from 0.25 s to 0.75 s on a 1 s timeline.
json CustomTimeline() {
    return {{"duration", 1.0},
            {"tracks",
             {{{"type", "Custom"},
               {"clips",
                {{{"start", 0.25}, {"duration", 0.5}, {"behaviour", "Recorder"}, {"fields", {{"label", "c"}}}}}}}}}};
}

TEST_F(PlayableDirectorTest, ACustomClipPlaysProcessesAndPausesAsThePlayheadPasses) {
    PlayableDirector* director = MakeDirector(CustomTimeline());
    director->Play();
    Frames(9);
    // Frame 3 is 0.375 s, so the progress is (0.375 - 0.25) / 0.5 = 0.25. The end of the clip
    // still counts as inside: frame 6 is processed with progress 1, and the pause follows in frame
    // 7. Even in Hold mode the director raises stopped on reaching the end in frame 8, and frame 9
    // adds nothing.
    EXPECT_EQ(calls(), (std::vector<std::string>{"c play@2", "c frame 0@2", "c frame 0.25@3", "c frame 0.5@4",
                                                 "c frame 0.75@5", "c frame 1@6", "c pause@7", "stopped@8"}));
}

TEST_F(PlayableDirectorTest, ACustomClipEnteredByEvaluateOrAJumpGetsNoPlay) {
    PlayableDirector* director = MakeDirector(CustomTimeline());
    director->SetTime(0.5);
    director->Evaluate();
    // No frame has run yet, hence frame number 0.
    EXPECT_EQ(calls(), (std::vector<std::string>{"c frame 0.5@0"}));
    calls().clear();

    director->Play();
    Frames(1);
    // The clip is paused within SetTime, not in the next step: the note still carries frame 1. The
    // following frame goes from 0.9 to 1.025 s, past the end, and stops the director.
    director->SetTime(0.9);  // jumps out of the clip
    Frames(1);
    EXPECT_EQ(calls(), (std::vector<std::string>{"c frame 0.75@1", "c pause@1", "stopped@2"}));
}

TEST_F(PlayableDirectorTest, ALoopWrappingIntoACustomClipGivesNoPlay) {
    const json timeline = {
        {"duration", 0.5},
        {"tracks", {{{"type", "Custom"}, {"clips", {{{"start", 0}, {"duration", 0.25}, {"behaviour", "Recorder"}}}}}}}};
    PlayableDirector* director = MakeDirector(timeline, DirectorWrapMode::Loop);
    director->Play();
    Frames(6);
    // Frame 4 is 0.5 s and wraps to 0, straight into the clip. It is processed with progress 0 but
    // gets no second play call, unlike the first pass.
    EXPECT_EQ(calls(), (std::vector<std::string>{"clip play@1", "clip frame 0.5@1", "clip frame 1@2", "clip pause@3",
                                                 "clip frame 0@4", "clip frame 0.5@5", "clip frame 1@6"}));
}

TEST_F(PlayableDirectorTest, PauseAndResumeTellTheClipsInside) {
    PlayableDirector* director = MakeDirector(CustomTimeline());
    director->Play();
    Frames(3);
    calls().clear();
    director->Pause();
    Frames(2);
    director->Play();
    Frames(1);
    // Pause and Play tell the clip at once, between frames, so they carry frames 3 and 5. The two
    // paused frames do not move the playhead: it goes from 0.375 to 0.5 s in frame 6, which is
    // progress 0.5.
    EXPECT_EQ(calls(), (std::vector<std::string>{"c pause@3", "c play@5", "c frame 0.5@6"}));
}

TEST_F(PlayableDirectorTest, StopPausesTheClipsAndRaisesStopped) {
    PlayableDirector* director = MakeDirector(CustomTimeline());
    director->Play();
    Frames(3);
    calls().clear();
    director->Stop();
    // The clip is paused first, then stopped is raised. Stop also returns the time to 0, although
    // the wrap mode is Hold.
    EXPECT_EQ(calls(), (std::vector<std::string>{"c pause@3", "stopped@3"}));
    EXPECT_EQ(director->time(), 0.0);
    director->Stop();
    EXPECT_EQ(calls().size(), 2u) << "stopping a stopped director says nothing";
}

TEST_F(PlayableDirectorTest, AClipMayStopItsDirectorFromInsideItsOwnCallback) {
    const json timeline = {
        {"duration", 1.0}, {"tracks", {{{"type", "Custom"}, {"clips", {{{"start", 0}, {"behaviour", "Stopper"}}}}}}}};
    PlayableDirector* director = MakeDirector(timeline);
    director->Play();
    Frames(3);
    // The director raises stopped inside Stop, so that entry comes before the clip's own line. The
    // two later frames must not call the clip again.
    EXPECT_EQ(calls(), (std::vector<std::string>{"stopped@1", "stopper ran 1"}));
    EXPECT_EQ(director->state(), PlayState::Stopped);
}

TEST_F(PlayableDirectorTest, ActivationTracksShowTheirObjectInsideClipsAndRevertOnStop) {
    const json timeline = {{"duration", 1.0},
                           {"tracks",
                            {{{"type", "Activation"},
                              {"binding", "Light"},
                              {"postPlayback", "Revert"},
                              {"clips", {{{"start", 0.25}, {"duration", 0.25}}}}}}}};
    PlayableDirector* director = MakeDirector(timeline);
    // Created after the asset was assigned, so the binding cannot be looked up before Play.
    GameObject* light = GameObject::Create("Light");
    light->transform()->SetParent(object_->transform());
    director->Play();
    Frames(1);
    EXPECT_FALSE(light->activeSelf()) << "outside its clip";
    // Frame 3 is 0.375 s, inside the clip from 0.25 to 0.5 s; two more frames reach 0.625 s,
    // outside it again.
    Frames(2);
    EXPECT_TRUE(light->activeSelf());
    Frames(2);
    EXPECT_FALSE(light->activeSelf());
    director->Stop();
    EXPECT_TRUE(light->activeSelf()) << "reverted to how it was before playing";
}

TEST_F(PlayableDirectorTest, AnimationTracksSampleTheirClipsOntoTheBoundObject) {
    // The two keys describe a straight line from 0 to 4 over one second, so the value is 4 times
    // the clip time.
    const json clip = {
        {"length", 1.0},
        {"curves", {{{"property", "localPosition.y"}, {"curve", {{"keys", {{0, 0, 4, 4}, {1, 4, 4, 4}}}}}}}}};
    const json timeline = {{"tracks",
                            {{{"type", "Animation"},
                              {"binding", "Door"},
                              {"clips", {{{"start", 0.5}, {"clip", clip}, {"clipIn", 0.25}}}}}}}};
    PlayableDirector* director = MakeDirector(timeline);
    GameObject* door = GameObject::Create("Door");
    door->transform()->SetParent(object_->transform());
    // Start 0.5 plus the clip's length 1.0. The clipIn of 0.25 shifts where reading begins but
    // does not shorten the clip.
    EXPECT_EQ(director->duration(), 1.5) << "an animation clip lasts its clip's length by default";
    director->Play();
    Frames(6);  // 0.75 s: a quarter into the timeline clip, half into the animation
    // The clip time is 0.75 - 0.5 + 0.25 = 0.5, which gives y = 4 * 0.5 = 2. Without clipIn it
    // would be 1.
    EXPECT_NEAR(door->transform()->localPosition().y, 2.0f, 1e-4f);
}

TEST_F(PlayableDirectorTest, ClipsWithoutADurationLastTwoSeconds) {
    const json timeline = {{"tracks", {{{"type", "Custom"}, {"clips", {{{"start", 1}, {"behaviour", "Recorder"}}}}}}}};
    auto asset = TimelineAssetFromJson(timeline);
    ASSERT_TRUE(asset.ok());
    EXPECT_EQ(asset.value()->tracks[0].clips[0].duration, 2.0);
    // With no "duration" of its own, the timeline lasts until its clip ends: 1 + 2 = 3.
    EXPECT_EQ(asset.value()->duration(), 3.0);
}

TEST_F(PlayableDirectorTest, TimelineErrorsNameTheFileAndPath) {
    struct Case {
        json timeline;
        const char* path;
        const char* reason;
    };
    // The path leads to the offending value where there is one, such as an unknown type. For a
    // signal without a method or a clip with an unregistered behaviour it leads to the enclosing
    // element.
    const Case cases[] = {
        {{{"tracks", {{{"type", "Sound"}}}}}, "/tracks/0/type", "track type"},
        {{{"tracks", {{{"type", "Custom"}, {"clips", {{{"behaviour", "Missing"}}}}}}}},
         "/tracks/0/clips/0",
         "no timeline clip behaviour"},
        {{{"tracks", {{{"type", "Custom"}, {"clips", {{{"behaviour", "Recorder"}, {"fields", {{"lable", "x"}}}}}}}}}},
         "/tracks/0/clips/0/fields/lable",
         "unknown field"},
        {{{"tracks", {{{"type", "Signal"}, {"signals", {{{"time", 1}}}}}}}}, "/tracks/0/signals/0", "needs a"},
        {{{"tracks", {{{"type", "Activation"}, {"postPlayback", "Later"}}}}}, "/tracks/0/postPlayback", "Revert"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto result = TimelineAssetFromJson(c.timeline, "timelines/bad.json");
        // ASSERT leaves the test here if parsing succeeded, since the lines below read an error.
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().file, "timelines/bad.json");
        EXPECT_EQ(result.error().path, c.path);
        // Reasons are matched by a fragment, so their wording may change around it, whereas file
        // and path have to match exactly.
        EXPECT_NE(result.error().reason.find(c.reason), std::string::npos) << result.error().reason;
    }
}

}  // namespace
