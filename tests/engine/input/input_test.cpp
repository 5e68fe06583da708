/*
 * Feeds hand-made platform events to Input frame by frame and checks the mouse, touch, key and
 * text state that game code reads back. Frame pushes a batch and runs one step, then Touches and
 * LeftButton squeeze the resulting state into short strings that a table can list per frame. Much
 * of it concerns how mouse and touch stand in for each other: a finger drives the left button and
 * the mouse position, and a real left press also appears as a touch. Input keeps its state between
 * frames, so tests that play several scenes call Input::Reset in between.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_system.h"
#include "tests/support/engine_fixture.h"

using namespace engine;
using Type = PlatformEvent::Type;

namespace {

// Button 0 is the one LeftButton() reads. Setting fromTouch marks a mouse event that the system
// derived from a finger, which Input must not count as a press of its own.
PlatformEvent Mouse(Type type, float x, float y, int button = 0, bool fromTouch = false) {
    PlatformEvent e;
    e.type = type;
    e.x = x;
    e.y = y;
    e.button = button;
    e.fromTouch = fromTouch;
    return e;
}

// The id here is the platform's and may be any number; Input hands out small ids instead, so
// finger 77 shows up as touch 0.
PlatformEvent Finger(Type type, int64_t id, float x, float y) {
    PlatformEvent e;
    e.type = type;
    e.fingerId = id;
    e.x = x;
    e.y = y;
    return e;
}

PlatformEvent KeyEvent(Type type, KeyCode key, bool repeat = false) {
    PlatformEvent e;
    e.type = type;
    e.key = static_cast<int>(key);
    e.repeat = repeat;
    return e;
}

PlatformEvent Simple(Type type) {
    PlatformEvent e;
    e.type = type;
    return e;
}

const char* PhaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    // Reached only by a value outside the enum; the mark then shows up in the failed string
    // comparison.
    return "?";
}

// "id:Phase" for every touch this frame, space separated.
std::string Touches() {
    // Touches are listed by index, which need not be the order of their ids: a string may well end
    // in touch 0.
    std::string out;
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        if (!out.empty()) out += ' ';
        out += std::to_string(t.fingerId) + ":" + PhaseName(t.phase);
    }
    return out;
}

// Left button as "D" (down this frame), "H" (held), "U" (up this frame), "-" for none of them.
std::string LeftButton() {
    // Letters add up in a fixed order: a fresh press reads DH, and a press released within the
    // same frame reads DU because nothing is held when the frame is over.
    std::string out;
    if (Input::GetMouseButtonDown(0)) out += 'D';
    if (Input::GetMouseButton(0)) out += 'H';
    if (Input::GetMouseButtonUp(0)) out += 'U';
    return out.empty() ? "-" : out;
}

class InputTest : public testing_support::EngineTestWith<InputSystem> {
protected:
    // One frame whose step 1 reads these events, as it reads the window's.
    void Frame(const std::vector<PlatformEvent>& events = {}) {
        // An empty batch still runs a frame. Tests use that to let one-frame states such as Down,
        // Up and Ended run out.
        InputSystem::Push(events);
        Step();
    }
};

TEST_F(InputTest, OnePressNeverCountsTwiceWhateverMixOfMouseAndTouchCarriesIt) {
    struct Case {
        const char* name;
        // One inner list per frame. The two lists of expected strings are indexed by the same
        // frame number, so all three must have equal length.
        std::vector<std::vector<PlatformEvent>> frames;
        std::vector<std::string> left;     // LeftButton() after each frame
        std::vector<std::string> touches;  // Touches() after each frame
    };
    // In the first case the finger already presses the button, so the derived MouseDown adds
    // neither a second D nor a second touch. In the fourth the finger holds the button when the
    // real mouse goes down: frame 1 stays at H while touch 1 begins, frame 2 stays at H after the
    // finger lifts, and only the mouse's own release gives U.
    const Case cases[] = {
        {"a touch with the mouse events the system made up from it",
         {{Finger(Type::TouchDown, 77, 10, 10), Mouse(Type::MouseDown, 10, 10, 0, true)},
          {Finger(Type::TouchMove, 77, 12, 10), Mouse(Type::MouseMove, 12, 10, 0, true)},
          {Finger(Type::TouchUp, 77, 12, 10), Mouse(Type::MouseUp, 12, 10, 0, true)},
          {}},
         {"DH", "H", "U", "-"},
         {"0:Began", "0:Moved", "0:Ended", ""}},
        {"a real mouse press, which also stands in for a finger",
         {{Mouse(Type::MouseDown, 5, 5)}, {}, {Mouse(Type::MouseUp, 5, 5)}, {}},
         {"DH", "H", "U", "-"},
         {"0:Began", "0:Stationary", "0:Ended", ""}},
        {"a finger going down while the real mouse is held drives no second press",
         {{Mouse(Type::MouseDown, 5, 5)}, {Finger(Type::TouchDown, 9, 50, 50)}, {Finger(Type::TouchUp, 9, 50, 50)},
          {Mouse(Type::MouseUp, 5, 5)}},
         {"DH", "H", "H", "U"},
         {"0:Began", "0:Stationary 1:Began", "0:Stationary 1:Ended", "0:Ended"}},
        {"the real mouse pressed during a touch joins the press instead of repeating it",
         {{Finger(Type::TouchDown, 9, 50, 50)}, {Mouse(Type::MouseDown, 5, 5)}, {Finger(Type::TouchUp, 9, 50, 50)},
          {Mouse(Type::MouseUp, 5, 5)}},
         {"DH", "H", "H", "U"},
         {"0:Began", "0:Stationary 1:Began", "0:Ended 1:Stationary", "1:Ended"}},
        {"a second finger leaves the mouse to the first",
         {{Finger(Type::TouchDown, 1, 0, 0)}, {Finger(Type::TouchDown, 2, 9, 9)}, {Finger(Type::TouchUp, 2, 9, 9)},
          {Finger(Type::TouchUp, 1, 0, 0)}},
         {"DH", "H", "H", "U"},
         {"0:Began", "0:Stationary 1:Began", "0:Stationary 1:Ended", "0:Ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Some cases stop on a frame that still shows an ended touch, so each one starts from
        // cleared state.
        Input::Reset();
        for (size_t f = 0; f < c.frames.size(); ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            Frame(c.frames[f]);
            EXPECT_EQ(LeftButton(), c.left[f]);
            EXPECT_EQ(Touches(), c.touches[f]);
        }
    }
}

TEST_F(InputTest, AFingerMovesTheMouseOnlyWhenTheRealMouseIsNotHeld) {
    Frame({Mouse(Type::MouseDown, 5, 5)});
    // Neither the finger's press nor its move may pull the position away from the held mouse at 5,
    // 5.
    Frame({Finger(Type::TouchDown, 9, 50, 50), Finger(Type::TouchMove, 9, 60, 60)});
    EXPECT_EQ(Input::mousePosition(), Vector3(5, 5, 0));
    // Both are released here, so the next finger meets a mouse that is up and takes the position
    // to 70, 80.
    Frame({Mouse(Type::MouseUp, 5, 5), Finger(Type::TouchUp, 9, 60, 60)});
    Frame({Finger(Type::TouchDown, 9, 70, 80)});
    EXPECT_EQ(Input::mousePosition(), Vector3(70, 80, 0));
}

TEST_F(InputTest, DownAndUpHoldOnlyForTheFrameTheyHappenInHoweverOftenRead) {
    Frame({Mouse(Type::MouseDown, 1, 1, 1)});
    // Reading must not use up the edge: several behaviours may ask about the same press within a
    // frame.
    for (int read = 0; read < 3; ++read) EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::anyKeyDown()) << "a mouse button counts as a key for anyKeyDown";
    // A frame without events drops the Down edge but keeps the button held, which is why
    // anyKeyDown turns false while anyKey stays true.
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_TRUE(Input::anyKey());
    Frame({Mouse(Type::MouseUp, 1, 1, 1)});
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetMouseButton(1));
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, PressAndReleaseInOneFrameReportBothEdgesAndTheTouchEndsAFrameLater) {
    // A touch can show only one phase per frame, so Began wins and Ended waits for the next frame,
    // although no further event arrives. The button has separate flags and reports both edges at
    // once.
    Frame({Finger(Type::TouchDown, 3, 20, 30), Finger(Type::TouchUp, 3, 20, 30)});
    EXPECT_EQ(LeftButton(), "DU");
    EXPECT_EQ(Touches(), "0:Began");
    Frame();
    EXPECT_EQ(LeftButton(), "-");
    EXPECT_EQ(Touches(), "0:Ended");
    Frame();
    EXPECT_EQ(Touches(), "");
}

TEST_F(InputTest, FingerDeltaIsPerFrameAndTheMouseFingerDeltaIsFromThePress) {
    // A finger: moved this frame, then still.
    Frame({Finger(Type::TouchDown, 4, 100, 100)});
    // The delta is the way from the last frame's point: 103 - 100 = 3 and 96 - 100 = -4.
    Frame({Finger(Type::TouchMove, 4, 103, 96)});
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.deltaPosition, Vector2(3, -4));
    EXPECT_EQ(Input::mousePosition(), Vector3(103, 96, 0)) << "the finger drives the mouse";
    Frame();
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Stationary);
    EXPECT_EQ(t.deltaPosition, Vector2(0, 0));
    // The release itself carries a new point, so the ending touch still reports 110 - 103 = 7.
    Frame({Finger(Type::TouchUp, 4, 110, 96)});
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(7, 0)) << "the last step counts for the end";

    // The mouse: a drag that pauses keeps reading as a drag away from the press.
    Input::Reset();
    Frame({Mouse(Type::MouseDown, 100, 100)});
    // Two moves in one frame give a single delta from the press point to the last position: 108 -
    // 100 = 8 and 102 - 100 = 2.
    Frame({Mouse(Type::MouseMove, 105, 100), Mouse(Type::MouseMove, 108, 102)});
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.deltaPosition, Vector2(8, 2));
    // No event arrives here. A finger would turn Stationary with a zero delta, but the mouse is
    // still away from its press point and keeps both phase and delta.
    Frame();
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.deltaPosition, Vector2(8, 2));
    // The pointer did move this frame, but what counts is the distance from the press, which is
    // zero again.
    Frame({Mouse(Type::MouseMove, 100, 100)});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary) << "back on the press point";
}

TEST_F(InputTest, LosingFocusCancelsTouchesAndReleasesButtonsAndKeysWithoutAnUp) {
    // A finger driving the left button, a real button 1 and a key are all down before focus goes,
    // one for each kind of state that must be dropped.
    Frame({Finger(Type::TouchDown, 5, 10, 10), Mouse(Type::MouseDown, 40, 40, 1), KeyEvent(Type::KeyDown, KeyCode::Space)});
    Frame({Simple(Type::FocusLost)});
    EXPECT_EQ(Touches(), "0:Canceled");
    // The dash covers the Up edge as well as the held state, so a game that acts on release does
    // not fire when the player switches away.
    EXPECT_EQ(LeftButton(), "-");
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    // The late releases the system may still send change nothing.
    Frame({Finger(Type::TouchUp, 5, 10, 10), Mouse(Type::MouseUp, 40, 40, 1), KeyEvent(Type::KeyUp, KeyCode::Space),
           Simple(Type::FocusGained)});
    // The cancelled touch was shown for one frame and is gone; the late TouchUp finds nothing left
    // to end.
    EXPECT_EQ(Touches(), "");
    EXPECT_FALSE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
    // And the next press is an ordinary one.
    Frame({Mouse(Type::MouseDown, 7, 7)});
    EXPECT_EQ(LeftButton(), "DH");
    EXPECT_EQ(Touches(), "0:Began");
}

TEST_F(InputTest, KeysReportDownHeldAndUpInTheirFrames) {
    struct Case {
        const char* name;
        KeyCode sent;   // what the platform reports
        KeyCode asked;  // what game code asks for
    };
    // Only the last row asks for a different key than it sends. The mapping has to apply to the
    // release as well as the press, or Escape would stay held after the back button is let go.
    const Case cases[] = {
        {"space", KeyCode::Space, KeyCode::Space},
        {"a letter", KeyCode::Q, KeyCode::Q},
        {"escape", KeyCode::Escape, KeyCode::Escape},
        {"control", KeyCode::LeftControl, KeyCode::LeftControl},
        {"a phone's back button reads as escape", KeyCode::AppBack, KeyCode::Escape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Input::Reset();
        Frame({KeyEvent(Type::KeyDown, c.sent)});
        EXPECT_TRUE(Input::GetKeyDown(c.asked));
        EXPECT_TRUE(Input::GetKey(c.asked));
        EXPECT_FALSE(Input::GetKeyUp(c.asked));
        EXPECT_TRUE(Input::anyKeyDown());
        // A repeat keeps the key held without raising the Down edge again.
        Frame({KeyEvent(Type::KeyDown, c.sent, true)});  // auto-repeat is no new press
        EXPECT_FALSE(Input::GetKeyDown(c.asked));
        EXPECT_TRUE(Input::GetKey(c.asked));
        Frame({KeyEvent(Type::KeyUp, c.sent)});
        EXPECT_TRUE(Input::GetKeyUp(c.asked));
        EXPECT_FALSE(Input::GetKey(c.asked));
        Frame();
        EXPECT_FALSE(Input::GetKeyUp(c.asked));
        EXPECT_FALSE(Input::GetKeyDown(KeyCode::B)) << "other keys stay quiet";
    }
}

TEST_F(InputTest, TypedTextAndWheelLastOneFrame) {
    PlatformEvent text = Simple(Type::TextInput);
    text.text = "hé";
    PlatformEvent wheel = Simple(Type::MouseWheel);
    wheel.y = 1.5f;
    Frame({text, KeyEvent(Type::KeyDown, KeyCode::Backspace), KeyEvent(Type::KeyDown, KeyCode::Backspace, true),
           KeyEvent(Type::KeyDown, KeyCode::Return), wheel, wheel});
    // Backspace and Return are added to the text as control characters in the order of the events.
    // A repeated Backspace counts here, so two are expected, unlike in GetKeyDown where a repeat
    // is ignored.
    EXPECT_EQ(Input::inputString(), "hé\b\b\n");
    // Wheel steps within a frame are summed: 1.5 + 1.5 = 3.
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 3));
    Frame();
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0));
}

TEST_F(InputTest, FingerIdsAreTheLowestFreeAndFreedTheFrameAfterTheEnd) {
    Frame({Finger(Type::TouchDown, 1000, 0, 0), Finger(Type::TouchDown, 2000, 5, 5)});
    EXPECT_EQ(Touches(), "0:Began 1:Began");
    // Finger 1000 ends in the same batch in which 3000 lands, so id 0 is still taken and the
    // newcomer gets 2.
    Frame({Finger(Type::TouchUp, 1000, 0, 0), Finger(Type::TouchDown, 3000, 9, 9)});
    EXPECT_EQ(Touches(), "0:Ended 1:Stationary 2:Began") << "an ending finger still holds its id";
    Frame({Finger(Type::TouchDown, 4000, 1, 1)});
    // Id 0 is free again and goes to the new finger, but the touch is listed last. An index passed
    // to GetTouch is therefore not a finger id.
    EXPECT_EQ(Touches(), "1:Stationary 2:Stationary 0:Began");
    EXPECT_TRUE(Input::touchSupported());
}

TEST_F(InputTest, QuickTapsCloseTogetherCountUp) {
    // Each tap takes three frames: down, where the count is read, up, and an empty one that clears
    // the ended touch so that index 0 belongs to the next tap.
    auto tap = [&](float x) {
        Frame({Finger(Type::TouchDown, 1, x, 0)});
        int count = Input::GetTouch(0).tapCount;
        Frame({Finger(Type::TouchUp, 1, x, 0)});
        Frame();
        return count;
    };
    EXPECT_EQ(tap(100), 1);
    EXPECT_EQ(tap(105), 2);
    EXPECT_EQ(tap(300), 1) << "too far from the last tap";
    Step(60);  // a second without taps
    // The point is the same as in the previous tap, so only the elapsed time can have set the
    // count back to 1.
    EXPECT_EQ(tap(300), 1) << "too late after the last tap";
}

}  // namespace
