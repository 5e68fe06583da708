/*
 * Records input from a run of uneven frames to a file, plays it back in a fresh world and checks
 * that game code sees the same values on the same frames. Events pushed to InputSystem before a
 * Step belong to that frame; the recorder set on the system writes them down, and Look reads what
 * a game would see after the step. On replay ScriptedInput is the source instead, and
 * RecordedFrameClock supplies the frame lengths. Further tests read a file while it is still being
 * recorded and open a path that cannot be written.
 */
#include "engine/input/input_recorder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/input/key_code.h"
#include "engine/input/scripted_input.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

using namespace engine;
using Type = PlatformEvent::Type;

namespace {

// Everything game code could read in one frame, compared exactly: a replay must be the same
// game, not a close one.
struct Seen {
    bool down = false, held = false, up = false;
    float x = 0, y = 0;
    bool space = false;
    bool operator==(const Seen&) const = default;
};

Seen Look() {
    const Vector3 mouse = Input::mousePosition();
    return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0), mouse.x, mouse.y,
            Input::GetKey(KeyCode::Space)};
}

PlatformEvent Mouse(Type type, float x, float y, int button = 0) {
    PlatformEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.button = button;
    return e;
}

PlatformEvent Key(Type type, KeyCode key, bool repeat = false) {
    PlatformEvent e;
    e.type = type;
    e.key = static_cast<int>(key);
    e.repeat = repeat;
    return e;
}

PlatformEvent Plain(Type type) {
    PlatformEvent e;
    e.type = type;
    return e;
}

// Gives an empty string when the file cannot be opened.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class InputRecorderTest : public testing_support::EngineTestWith<InputSystem> {
protected:
    std::string File(const char* name) const { return (folder_.path() / name).string(); }
    testing_support::TempDir folder_{"recorder"};
};

// Uneven frames, as a window gives them, with a press, a drag in odd fractions of a pixel, a
// key held and repeated, a right click and a lost focus in the middle.
const float kDeltas[] = {0.016f, 0.0171f, 0.033f, 0.016f, 0.016f, 0.0502f, 0.016f, 0.0169f, 0.016f, 0.016f};

// One list per frame, matched by position with kDeltas, ten of each, so a frame added here needs a
// delta there. The empty list makes sure that a frame without events still counts.
std::vector<std::vector<PlatformEvent>> WindowEvents() {
    return {
        {Mouse(Type::MouseMove, 10.25f, 20.5f)},
        {Mouse(Type::MouseDown, 10.25f, 20.5f)},
        {Mouse(Type::MouseMove, 11.1f, 20.7f), Mouse(Type::MouseMove, 12.3333f, 21.0f)},
        {Key(Type::KeyDown, KeyCode::Space), Mouse(Type::MouseDown, 12.3333f, 21.0f, 1)},
        {Key(Type::KeyDown, KeyCode::Space, true), Mouse(Type::MouseUp, 12.3333f, 21.0f, 1)},
        {Key(Type::KeyUp, KeyCode::Space), Mouse(Type::MouseUp, 13.0f, 22.0f)},
        {},
        {Mouse(Type::MouseDown, 40.0f, 41.0f), Plain(Type::FocusLost)},
        {Plain(Type::FocusGained)},
        {Mouse(Type::MouseMove, 50.0f, 51.0f)},
    };
}

TEST_F(InputRecorderTest, ARecordingPlaysBackTheSameInputOnTheSameFrames) {
    const std::string path = File("game.input");
    ScriptRecording header;
    header.version = "1.2.3";
    header.seed = 99;
    header.scene = "level4";
    header.screenWidth = 540;
    header.screenHeight = 960;
    auto recorder = InputRecorder::Open(path, header);
    ASSERT_TRUE(recorder.ok()) << recorder.error().ToString();
    InputSystem::SetRecorder(recorder->get());
    std::vector<Seen> live;
    const auto frames = WindowEvents();
    for (size_t f = 0; f < frames.size(); ++f) {
        InputSystem::Push(frames[f]);
        Step(1, kDeltas[f]);
        live.push_back(Look());
    }
    // The system was given a plain pointer while recorder keeps ownership, so it is detached
    // before the recorder is closed.
    InputSystem::SetRecorder(nullptr);
    ASSERT_TRUE((*recorder)->Close().ok());

    auto script = ScriptedInput::Load(path);
    ASSERT_TRUE(script.ok()) << script.error().ToString() << "\n" << ReadAll(path);
    EXPECT_EQ(script->recording().version, "1.2.3");
    EXPECT_EQ(script->recording().seed, 99u);
    EXPECT_EQ(script->recording().scene, "level4");
    EXPECT_EQ(script->recording().screenWidth, 540);
    EXPECT_EQ(script->recording().frameCount(), static_cast<int64_t>(frames.size()));

    // A new world on a clock started over, each frame as long as the recording says.
    engine::Runtime::Get().Reset();
    RecordedFrameClock clock(script->recording().frames);
    // script is a local passed by address, so it has to be removed again before the test ends. No
    // events are pushed during the replay; the script supplies them.
    InputSystem::AddSource(&script.value());
    std::vector<Seen> replayed;
    // Next gives no value once the recorded frames are used up.
    while (auto delta = clock.Next()) {
        Step(1, *delta);
        replayed.push_back(Look());
    }
    InputSystem::RemoveSource(&script.value());
    // Comparing the vectors also compares their lengths, so a frame too many or too few fails.
    EXPECT_EQ(replayed, live) << ReadAll(path);
}

TEST_F(InputRecorderTest, StepsReachTheFileWithTheirFrameSoACrashKeepsThem) {
    const std::string path = File("crash.input");
    auto recorder = InputRecorder::Open(path, {});
    ASSERT_TRUE(recorder.ok());
    InputSystem::SetRecorder(recorder->get());
    InputSystem::Push({Mouse(Type::MouseDown, 1, 2)});
    Step(1, 0.02f);
    // Read while the recorder is still open, as after a crash.
    auto partial = ScriptedInput::Parse(ReadAll(path), path);
    ASSERT_TRUE(partial.ok()) << partial.error().ToString();
    EXPECT_EQ(partial->stepCount(), 1u);
    // recorder is destroyed at the end of this test, so the system must let go of it first.
    InputSystem::SetRecorder(nullptr);
}

TEST_F(InputRecorderTest, AFileThatCannotBeWrittenIsRefusedWithItsPath) {
    // Open does not create missing folders, so the path fails at its parent.
    const std::string path = File("no/such/folder/game.input");
    auto recorder = InputRecorder::Open(path, {});
    ASSERT_FALSE(recorder.ok());
    EXPECT_EQ(recorder.error().file, path);
}

}  // namespace
