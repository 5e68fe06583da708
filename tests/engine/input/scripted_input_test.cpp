/*
 * Checks that a script of timed input steps, parsed from text or built in code, acts on Input as
 * real window events would. Play registers a script as an event source and records what a game
 * could see after each frame; PlayRaw does the same for hand-written platform events, and
 * ExpectSame compares the two records. The other tests cover world points, step timing, parse
 * errors, the header lines of recordings, loading from disk and direct polling. Step times count
 * from zero, and a step is sent in the first frame that begins at or after its time.
 */
#include "engine/input/scripted_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "tests/support/engine_fixture.h"

using namespace engine;
using Type = PlatformEvent::Type;

namespace {

// What game code could see in one frame: the touches and the left button.
struct Seen {
    // Runs parallel to positions: the same index in both is the same touch.
    std::vector<TouchPhase> phases;
    std::vector<Vector2> positions;
    bool down = false, held = false, up = false;
    Vector3 mouse;
};

// Has to be called after a Step and before the next one, because the Down and Up edges last a
// single frame.
Seen Look() {
    Seen s;
    for (int i = 0; i < Input::touchCount(); ++i) {
        s.phases.push_back(Input::GetTouch(i).phase);
        s.positions.push_back(Input::GetTouch(i).position);
    }
    s.down = Input::GetMouseButtonDown(0);
    s.held = Input::GetMouseButton(0);
    s.up = Input::GetMouseButtonUp(0);
    s.mouse = Input::mousePosition();
    return s;
}

void ExpectSame(const std::vector<Seen>& scripted, const std::vector<Seen>& raw) {
    // A failed ASSERT leaves only this helper, not the calling test. It is needed here because the
    // loop indexes both records by the same frame number.
    ASSERT_EQ(scripted.size(), raw.size());
    for (size_t f = 0; f < raw.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        EXPECT_EQ(scripted[f].phases, raw[f].phases);
        ASSERT_EQ(scripted[f].positions.size(), raw[f].positions.size());
        for (size_t i = 0; i < raw[f].positions.size(); ++i) {
            // Drag points are computed along the way, so they are compared with a small tolerance.
            EXPECT_NEAR(scripted[f].positions[i].x, raw[f].positions[i].x, 1e-3);
            EXPECT_NEAR(scripted[f].positions[i].y, raw[f].positions[i].y, 1e-3);
        }
        EXPECT_EQ(scripted[f].down, raw[f].down);
        EXPECT_EQ(scripted[f].held, raw[f].held);
        EXPECT_EQ(scripted[f].up, raw[f].up);
        EXPECT_NEAR(scripted[f].mouse.x, raw[f].mouse.x, 1e-3);
    }
}

PlatformEvent Pointer(ScriptedInput::Pointer pointer, Type mouse, Type touch, float x, float y) {
    PlatformEvent e;
    e.x = x;
    e.y = y;
    if (pointer == ScriptedInput::Pointer::Mouse) {
        e.type = mouse;
    } else {
        e.type = touch;
        // Down, move and up must share one id, or Input would not take them for the same finger.
        e.fingerId = 42;
    }
    return e;
}

class ScriptedInputTest : public testing_support::EngineTestWith<InputSystem> {
protected:
    static constexpr float kDt = 0.05f;  // frames on the script's 0.05 s grid

    // Runs frames as the app does: the script is an event source read at step 1 of each frame.
    std::vector<Seen> Play(ScriptedInput& script, int frames) {
        InputSystem::AddSource(&script);
        std::vector<Seen> seen;
        for (int f = 0; f < frames; ++f) {
            Step(1, kDt);
            seen.push_back(Look());
        }
        // The script belongs to the caller and may be gone after the test, so it is unregistered
        // before returning.
        InputSystem::RemoveSource(&script);
        return seen;
    }
    // The same frames with the window system's events handed in as they would have come.
    std::vector<Seen> PlayRaw(const std::vector<std::vector<PlatformEvent>>& frames) {
        std::vector<Seen> seen;
        // An empty entry still runs a frame, so the record has exactly one element for each entry.
        for (const auto& events : frames) {
            InputSystem::Push(events);
            Step(1, kDt);
            seen.push_back(Look());
        }
        return seen;
    }
};

TEST_F(ScriptedInputTest, ADragPlaysLikeTheSameDragFromTheWindowSystem) {
    const char* text =
        "0.00 press 100 100\n"
        "0.05 drag 200 100 over 0.2   # arrives at 0.25\n"
        "0.30 release\n";
    for (auto pointer : {ScriptedInput::Pointer::Touch, ScriptedInput::Pointer::Mouse}) {
        SCOPED_TRACE(pointer == ScriptedInput::Pointer::Touch ? "as a finger" : "as the mouse");
        // Script times count from zero, so the run starts on a fresh runtime, and so does the raw
        // run below.
        Runtime::Get().Reset();
        // The pointer line has to stand before the first step. Without it a script plays as the
        // mouse.
        std::string source = std::string(pointer == ScriptedInput::Pointer::Touch ? "pointer touch\n" : "") + text;
        auto script = ScriptedInput::Parse(source);
        ASSERT_TRUE(script.ok()) << script.error().ToString();
        // Eight frames begin at 0.00 to 0.35. The release at 0.30 falls in frame 6, and frame 7
        // shows that the touch has gone.
        std::vector<Seen> scripted = Play(*script, 8);
        EXPECT_TRUE(script->finished());

        Runtime::Get().Reset();
        auto p = [&](Type mouse, Type touch, float x) { return Pointer(pointer, mouse, touch, x, 100); };
        // The drag covers 100 units in 0.2 s, which is four frames of 25. It also sends its
        // starting point in the frame at 0.05, so the moves read 100, 125, 150, 175 and 200.
        std::vector<Seen> raw = PlayRaw({
            {p(Type::MouseDown, Type::TouchDown, 100)},
            {p(Type::MouseMove, Type::TouchMove, 100)},
            {p(Type::MouseMove, Type::TouchMove, 125)},
            {p(Type::MouseMove, Type::TouchMove, 150)},
            {p(Type::MouseMove, Type::TouchMove, 175)},
            {p(Type::MouseMove, Type::TouchMove, 200)},
            {p(Type::MouseUp, Type::TouchUp, 200)},
            {},
        });
        ExpectSame(scripted, raw);
        // The sequence itself, so the comparison cannot pass on two equally wrong runs.
        ASSERT_EQ(scripted[0].phases.size(), 1u);
        EXPECT_EQ(scripted[0].phases[0], TouchPhase::Began);
        // Frame 3 begins at 0.15, halfway through the drag, with the pointer at 150.
        EXPECT_EQ(scripted[3].phases[0], TouchPhase::Moved);
        EXPECT_EQ(scripted[6].phases[0], TouchPhase::Ended);
        EXPECT_TRUE(scripted[0].down);
        EXPECT_TRUE(scripted[6].up);
        EXPECT_TRUE(scripted[7].phases.empty());
    }
}

TEST_F(ScriptedInputTest, WorldPointsGoThroughTheCameraWhenSent) {
    ScriptedInput script;
    script.Press(0.0, {1, 2}, ScriptedInput::Space::World).Release(0.05);
    Vector2 offset{10, 0};
    // The converter is set after the steps were added, so the point cannot have been converted by
    // Press. It holds offset by reference, which must therefore outlive Play.
    script.SetWorldToScreen([&offset](Vector2 w) { return Vector2{w.x * 100 + offset.x, w.y * 100 + offset.y}; });
    std::vector<Seen> seen = Play(script, 2);
    // World point 1, 2 becomes 1 * 100 + 10 = 110 and 2 * 100 + 0 = 200.
    EXPECT_EQ(seen[0].mouse, Vector3(110, 200, 0));
    EXPECT_TRUE(seen[1].up);
}

TEST_F(ScriptedInputTest, WorldPointsWithoutACameraAreSkippedAndSaySo) {
    ScriptedInput script;
    script.Press(0.0, {1, 2}, ScriptedInput::Space::World).Release(0.05);
    // Starts capturing before Play, since the message comes while the script is being played and
    // not when the step is added.
    LogCapture log;
    std::vector<Seen> seen = Play(script, 2);
    EXPECT_FALSE(seen[0].down);
    EXPECT_FALSE(seen[1].up) << "nothing was pressed, so nothing is released";
    EXPECT_TRUE(log.Contains("no camera converter"));
}

TEST_F(ScriptedInputTest, KeysAndFocusStepsReachInput) {
    auto script = ScriptedInput::Parse(
        "0.00 keydown ctrl\n"
        "0.00 key escape\n"
        "0.05 keyup CTRL\n"
        "0.05 press 5 5\n"
        "0.10 focus lost\n");
    ASSERT_TRUE(script.ok()) << script.error().ToString();
    // The source is the script inside the parse result, so the result has to stay alive until
    // RemoveSource.
    InputSystem::AddSource(&*script);
    Step(1, kDt);  // begins at 0.00
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftControl));
    // The key command presses and releases within one frame, so both edges show at once, while
    // keydown leaves ctrl held until its keyup.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    Step(1, kDt);  // begins at 0.05
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftControl));
    Step(1, kDt);  // begins at 0.10
    // The press at 0.05 came from the mouse, which stands in for a finger, so losing focus shows
    // as one cancelled touch.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    InputSystem::RemoveSource(&*script);
}

TEST_F(ScriptedInputTest, AStepIsReadInTheFirstFrameThatBeginsAtOrAfterItsTime) {
    // Frames of 0.05 s begin at 0.00, 0.05, 0.10: the second ends at 0.10, but the press at
    // 0.10 belongs to the third, as it would had the window system reported it then.
    ScriptedInput script;
    script.Press(0.10, {5, 5});
    std::vector<Seen> seen = Play(script, 4);
    EXPECT_FALSE(seen[0].down);
    EXPECT_FALSE(seen[1].down);
    EXPECT_TRUE(seen[2].down);
    // The press is sent once: in the following frame the button is held but no longer newly down.
    EXPECT_TRUE(seen[3].held);
    EXPECT_FALSE(seen[3].down);
}

TEST_F(ScriptedInputTest, ScriptMistakesAreRefusedWithTheirLine) {
    struct Case {
        const char* text;
        const char* where;
        const char* reason;  // part of the message
    };
    // The drag case starts at 0.2 and lasts 0.5, so the pointer is busy until 0.7 and a release at
    // 0.4 is refused. Equal care goes to numbers that parse but make no sense, such as a frame
    // length of nan or a screen side above 16384.
    const Case cases[] = {
        {"0.1 press 1\n", "line 1", "needs a point"},
        {"0.1 press 1 2\n0.05 release\n", "line 2", "before the previous step"},
        {"0.1 press 1 2\n0.2 drag 3 4 over 0.5\n0.4 release\n", "line 3", "while the drag"},
        {"0.1 press 1 2\n0.2 press 3 4\n", "line 2", "already down"},
        {"0.1 release\n", "line 1", "pointer is up"},
        {"# nothing yet\n\nsoon press 1 2\n", "line 3", "not a time"},
        {"0.1 jump 1 2\n", "line 1", "unknown command"},
        {"0.1 key hyperdrive\n", "line 1", "unknown key"},
        {"0.1 drag 1 2 over\n", "line 1", "needs a duration"},
        {"0.1 move 1 2 sideways\n", "line 1", "unexpected \"sideways\""},
        {"0.1 move 1 2\npointer touch\n", "line 2", "before the first step"},
        {"-1 move 1 2\n", "line 1", ">= 0"},
        {"0.1 focus wandered\n", "line 1", "focus lost"},
        // A recording's lines.
        {"0.1 move 1 2\nseed 4\n", "line 2", "\"seed\" must come before the first step"},
        {"seed -4\n", "line 1", "whole number"},
        {"seed 4 5\n", "line 1", "whole number"},
        {"screen 0 1280\n", "line 1", "width and a height"},
        {"screen 720 99999\n", "line 1", "1 to 16384"},
        {"frames 0 0.016\n", "line 1", "count >= 1"},
        {"frames 10 0\n", "line 1", "above 0"},
        {"frames 10 nan\n", "line 1", "frame length"},
        {"frames 10 2\n", "line 1", "at most 1"},
        {"version\n", "line 1", "one word"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The second argument only names the source in errors; the text itself is parsed from
        // memory.
        auto script = ScriptedInput::Parse(c.text, "drag.input");
        ASSERT_FALSE(script.ok());
        EXPECT_EQ(script.error().file, "drag.input");
        EXPECT_EQ(script.error().path, c.where);
        EXPECT_NE(script.error().reason.find(c.reason), std::string::npos) << script.error().reason;
    }
}

TEST_F(ScriptedInputTest, ARecordingsLinesSayWhatGameItCameFromAndAreNoSteps) {
    auto script = ScriptedInput::Parse(
        "# taken from a game\n"
        "version 0.12.0\nseed 18446744073709551615\nscene level3\nscreen 540 960\n"
        "frames 2 0.016666668\n"
        "0.5 press 1 2\n"
        "frames 1 0.05\n"
        "0.55 release\n");
    ASSERT_TRUE(script.ok()) << script.error().ToString();
    const ScriptRecording& r = script->recording();
    EXPECT_EQ(r.version, "0.12.0");
    // The largest 64-bit value must come back exactly, which it would not if the seed went through
    // a double or a signed integer.
    EXPECT_EQ(r.seed, std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(r.scene, "level3");
    EXPECT_EQ(r.screenWidth, 540);
    EXPECT_EQ(r.screenHeight, 960);
    // Runs are kept in the order written. Unlike seed, a frames line may also follow a step, as
    // the second one does here.
    EXPECT_EQ(r.frames, (std::vector<FrameRun>{{2, 0.016666668f}, {1, 0.05f}}));
    // Only the press and the release count; the header and frames lines add nothing.
    EXPECT_EQ(script->stepCount(), 2u);

    // The clock unrolls the runs into single frame lengths: two of the first, one of the second,
    // then nullopt to mark the end of the recording.
    RecordedFrameClock clock(r.frames);
    EXPECT_EQ(clock.Next(), 0.016666668f);
    EXPECT_EQ(clock.Next(), 0.016666668f);
    EXPECT_EQ(clock.Next(), 0.05f);
    EXPECT_EQ(clock.Next(), std::nullopt);

    auto handWritten = ScriptedInput::Parse("0.5 press 1 2\n");
    ASSERT_TRUE(handWritten.ok());
    EXPECT_FALSE(handWritten->recording().hasFrameClock());
    EXPECT_FALSE(handWritten->recording().seed);
}

TEST_F(ScriptedInputTest, LoadsAScriptFileAndNamesAMissingOne) {
    std::string path = ::testing::TempDir() + "scripted_input_test.input";
    {
        // The inner scope closes the stream, so the text has reached the file before Load reads
        // it.
        std::ofstream out(path);
        out << "pointer touch\n0.5 press 360 640\n0.6 drag 400 640 over 0.2\n0.9 release\n";
    }
    auto script = ScriptedInput::Load(path);
    ASSERT_TRUE(script.ok()) << script.error().ToString();
    EXPECT_EQ(script->pointer(), ScriptedInput::Pointer::Touch);
    EXPECT_EQ(script->stepCount(), 3u);
    // The last step sets the end: the drag is over at 0.8, the release comes at 0.9.
    EXPECT_DOUBLE_EQ(script->endTime(), 0.9);
    std::remove(path.c_str());

    // The same path is loaded again after the file was removed, so this time it must fail and name
    // the file.
    auto missing = ScriptedInput::Load(path);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().file, path);
}

TEST_F(ScriptedInputTest, AFrameThatSkipsPastADragSendsItsEndPointAndWhatFollows) {
    auto script = ScriptedInput::Parse("0 press 0 0\n0 drag 100 0 over 0.1\n0.1 release\n");
    ASSERT_TRUE(script.ok());
    std::vector<PlatformEvent> events;
    // Polled directly, without InputSystem, so the events can be counted. What the first poll sent
    // is thrown away, leaving just the events of the late frame.
    script->Poll(0.0, events);
    events.clear();
    // At 1.0 both the drag's end and the release at 0.1 are overdue. One move to the end point
    // must come first, so that the release does not happen where the pointer last was.
    script->Poll(1.0, events);  // a long hitch
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, Type::MouseMove);
    EXPECT_FLOAT_EQ(events[0].x, 100);
    EXPECT_EQ(events[1].type, Type::MouseUp);
    EXPECT_TRUE(script->finished());
    // Rewinding makes a finished script playable again from its start.
    script->Rewind();
    EXPECT_FALSE(script->finished());
}

}  // namespace
