/*
 * Runs whole frames through InputSystem and checks what reaches Input, a behaviour and
 * Application. Events get in either through Push, which queues them, or from an EventSource polled
 * during Step. The fake sources give one letter per poll, so Input::inputString after a frame
 * spells out who was read and in what order. An event has to be pushed before the Step that should
 * read it.
 */
#include "engine/input/input_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/input/event_source.h"
#include "engine/input/input.h"
#include "engine/input/platform_event_source.h"
#include "engine/platform/platform.h"
#include "engine/render/render_backend.h"
#include "tests/support/engine_fixture.h"

using namespace engine;
using Type = PlatformEvent::Type;

namespace {

PlatformEvent Text(std::string text) {
    PlatformEvent e;
    e.type = Type::TextInput;
    e.text = std::move(text);
    return e;
}

PlatformEvent Window(Type type) {
    PlatformEvent e;
    e.type = type;
    return e;
}

// Sends one text event each frame and remembers the time it was polled with.
class TypingSource final : public EventSource {
public:
    explicit TypingSource(std::string letter) : letter_(std::move(letter)) {}
    // Appends, so whatever out already holds stays in place. One time is stored per call, which
    // makes polledAt.size() the number of polls as well.
    void Poll(double frameStart, std::vector<PlatformEvent>& out) override {
        polledAt.push_back(frameStart);
        out.push_back(Text(letter_));
    }
    std::vector<double> polledAt;

private:
    std::string letter_;
};

// A window system with one typed letter pending per frame; polling replaces what the caller
// held, as the real platforms do.
class FakePlatform final : public Platform {
public:
    void PollEvents(std::vector<PlatformEvent>& events) override { events = {Text("w")}; }
    void Present() override {}
    int width() const override { return 720; }
    int height() const override { return 1280; }
    bool headless() const override { return true; }
    void SetClearColor(Color) override {}
    void Clear() override {}
    double Now() const override { return 0; }
    std::unique_ptr<RenderBackend> CreateRenderBackend() override { return nullptr; }
};

// What the game hears about the window, and what Input says while it hears it.
class WindowWatcher : public Behaviour {
public:
    std::vector<std::string> heard;
    void OnApplicationFocus(bool focused) override { heard.push_back(focused ? "focus" : "no focus"); }
    void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
    void Update() override {
        // Silent when no text arrived, so a frame without typing leaves heard unchanged.
        if (!Input::inputString().empty()) heard.push_back("Update reads \"" + Input::inputString() + "\"");
    }
};

class InputSystemTest : public testing_support::EngineTestWith<InputSystem> {
protected:
    void TearDown() override {
        EngineTestWith::TearDown();
        // Cleared by hand so that a quit requested by one test cannot carry over into the next.
        Application::state().quitRequested = false;
    }
};

TEST_F(InputSystemTest, WindowEventsReachTheGameAtTheStartOfTheFrameTheyArriveIn) {
    struct Case {
        Type event;
        std::vector<std::string> heard;
        bool quit;
    };
    // Quit and Resized call neither callback: the first shows only in the quit flag, the second in
    // nothing the watcher hears.
    const Case cases[] = {
        {Type::FocusLost, {"no focus"}, false}, {Type::FocusGained, {"focus"}, false},
        {Type::Minimized, {"pause"}, false},    {Type::Restored, {"resume"}, false},
        {Type::Quit, {}, true},                 {Type::Resized, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.event));
        Runtime::Get().Reset();
        Application::state().quitRequested = false;
        auto* watcher = GameObject::Create("Watcher")->AddComponent<WindowWatcher>();
        Step();
        // The text travels in the same push as the window event. The expected list puts the
        // callback first and Update's read of x second, so the callback must run before Update and
        // both must fall in this one frame.
        InputSystem::Push({Window(c.event), Text("x")});
        Step();
        std::vector<std::string> expected = c.heard;
        expected.push_back("Update reads \"x\"");
        EXPECT_EQ(watcher->heard, expected);
        EXPECT_EQ(Application::quitRequested(), c.quit);
    }
}

TEST_F(InputSystemTest, SourcesArePolledInTheOrderAddedWithTheTimeTheFrameBeganThenTheQueue) {
    TypingSource a("a"), b("b");
    InputSystem::AddSource(&a);
    InputSystem::AddSource(&b);
    // Were the second add to count, the first frame would read abac instead of abc.
    InputSystem::AddSource(&a);  // added once
    InputSystem::Push(Text("c"));
    Step(1, 0.05f);
    EXPECT_EQ(Input::inputString(), "abc");
    Step(1, 0.05f);
    EXPECT_EQ(Input::inputString(), "ab") << "queued events are read once";
    InputSystem::RemoveSource(&a);
    Step(1, 0.05f);
    EXPECT_EQ(Input::inputString(), "b");
    // Three polls, each given the time its frame began rather than ended: the first is exactly 0,
    // while the later ones are only near 0.05 and 0.10 because the step is a float.
    ASSERT_EQ(b.polledAt.size(), 3u);
    EXPECT_DOUBLE_EQ(b.polledAt[0], 0.0);
    EXPECT_NEAR(b.polledAt[1], 0.05, 1e-6);
    EXPECT_NEAR(b.polledAt[2], 0.10, 1e-6);
    InputSystem::RemoveSource(&b);
}

TEST_F(InputSystemTest, TheWindowsEventsJoinTheFrameAfterThoseOfEarlierSources) {
    TypingSource script("s");
    FakePlatform platform;
    PlatformEventSource window(platform);
    InputSystem::AddSource(&script);
    InputSystem::AddSource(&window);
    Step(2);
    // Two frames ran, yet only the letters of the second show. FakePlatform overwrites the list it
    // is given, so the s survives only if the window's events are gathered apart from the script's
    // and then joined to them.
    EXPECT_EQ(Input::inputString(), "sw");
}

TEST_F(InputSystemTest, AResetForgetsSourcesQueuedEventsAndInputState) {
    TypingSource a("a");
    InputSystem::AddSource(&a);
    PlatformEvent key;
    key.type = Type::KeyDown;
    key.key = static_cast<int>(KeyCode::Space);
    InputSystem::Push(key);
    Step();
    // Without this check the test could pass on a key that never went down.
    ASSERT_TRUE(Input::GetKey(KeyCode::Space));
    // Pushed but not stepped, so the event is still waiting when the reset comes.
    InputSystem::Push(Text("queued"));
    Runtime::Get().Reset();
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    Step();
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_EQ(a.polledAt.size(), 1u) << "the source was not polled after the reset";
}

}  // namespace
