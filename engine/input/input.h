#pragma once
#include <string>
#include <vector>

#include "engine/core/vector2.h"
#include "engine/core/vector3.h"
#include "engine/input/key_code.h"
#include "engine/input/touch.h"
#include "engine/platform/platform_event.h"

namespace engine {

// Class-wide input state as game code reads it: mouse buttons, touches, keys and typed text.
// The input system hands each frame's platform events (real, scripted and queued alike) to
// ProcessEvents once, at step 1 of the frame; after that the state is fixed for the whole
// frame, so a press is "down" in exactly one frame however many times it is read.
//
// How mouse and touch relate, so that one press never counts twice:
// - Mouse events the system made up from a touch (PlatformEvent::fromTouch) are dropped: the
//   touch events themselves carry that press.
// - A real mouse press of the left button also appears as a touch, so code written for touches
//   works with a mouse. It takes the lowest free finger id (0 when no finger is down). Its
//   deltaPosition is the current position minus the press position, and it is Moved in every
//   frame in which that difference is not zero; this is how the game emulates a finger with the
//   mouse, and a drag that pauses must keep reading as a drag.
// - A real touch drives mouse button 0 and mousePosition only when it begins while no real
//   mouse button is held and no other touch drives them. Button edges are computed from the
//   combined state, so a press held by both a finger and the mouse is one down and one up.
// - A finger's deltaPosition is its movement since the previous frame; it is Stationary in a
//   frame without movement.
// - A touch that begins and ends within one frame reports Began in that frame and Ended in the
//   next, so code that waits for Began never misses a quick tap.
//
// When the window loses focus: every touch in progress reports Canceled for one frame, held
// mouse buttons and keys are released without an Up. An Up means the player let go at that
// point (which ends a chain and spends a move); losing focus is not the player's choice, so it
// must not look like one. Game code sees the buttons no longer held and the touches canceled.
class Input {
public:
    // Fixes this frame's state from the frame's events, in order. InputSystem calls it once per
    // frame at step 1.
    static void ProcessEvents(const std::vector<PlatformEvent>& events);
    // Forgets everything (tests, restarts).
    static void Reset();

    // button: 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Window pixels from the bottom-left, z = 0.
    static Vector3 mousePosition();
    // Wheel movement this frame (y positive away from the player).
    static Vector2 mouseScrollDelta();

    static int touchCount();
    // In the order the touches began. Asserts on an index outside [0, touchCount()).
    static Touch GetTouch(int index);
    // True once the platform says the device has a touch screen, or once any touch arrived.
    static bool touchSupported();
    static void SetTouchSupported(bool supported);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Any key or mouse button held / pressed this frame.
    static bool anyKey();
    static bool anyKeyDown();
    // Text typed this frame; a backspace adds '\b' and return adds '\n', as text fields expect.
    static const std::string& inputString();

    // Taps that begin within this time and distance of the last tap's end count up tapCount.
    static constexpr float kMultiTapSeconds = 0.5f;
    static constexpr float kMultiTapPixels = 40.0f;
};

}  // namespace engine
