/*
 * Turns a frame's platform events into input state that game code can query until the next frame.
 * ProcessEvents clears the previous frame's edges, applies the events in order, then builds the
 * touch list from the live contacts. Mouse and touch feed each other: the left button makes a
 * contact, and one finger at a time can drive button 0. All of it lives in one static State
 * without locking.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {

constexpr int kMouseButtons = 5;

// A finger or the mouse standing in for one, from press to the frame after its release.
struct Contact {
    bool fromMouse = false;
    int64_t platformId = 0;  // the system's finger id (not used for the mouse)
    // The number reported to the game; it is reused once the contact is gone.
    int fingerId = 0;
    Vector2 position;
    Vector2 lastFramePosition;
    // Mouse contacts measure their delta from here.
    Vector2 pressPosition;
    int tapCount = 1;
    bool beganThisFrame = false;
    // Lifted (or canceled); `endPhase` says which. A contact released in the frame it began
    // reports Began first and its end a frame later.
    bool released = false;
    TouchPhase endPhase = TouchPhase::Ended;
    // The end phase has been reported: the contact goes at the start of the next frame.
    bool reportedEnd = false;
};

// Held state lasts across frames, while down, up, scrollDelta, the key edges, text and touches
// describe a single frame.
struct State {
    std::array<bool, kMouseButtons> realButton{};  // held on the real mouse
    std::array<bool, kMouseButtons> down{};
    std::array<bool, kMouseButtons> up{};
    int mouseDriver = -1;  // fingerId of the touch driving button 0, or -1
    Vector2 mousePosition;
    Vector2 scrollDelta;

    std::vector<Contact> contacts;
    std::vector<Touch> touches;
    bool touchSupported = false;

    Vector2 lastTapPosition;
    // Far enough in the past that the first press starts at one tap.
    double lastTapTime = -1e9;
    int lastTapCount = 0;

    std::vector<int32_t> keysHeld;
    std::vector<int32_t> keysDown;
    std::vector<int32_t> keysUp;
    std::string text;
};

State& S() {
    static State s;
    return s;
}

// Unscaled, so slowing or pausing game time does not stretch the multi-tap window.
double Now() { return Time::state().unscaledTime; }

bool Contains(const std::vector<int32_t>& keys, int32_t key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Button 0 has two sources, the real button and a driving finger, and stays held while either
// holds it.
bool ButtonHeld(const State& s, int b) { return s.realButton[static_cast<size_t>(b)] || (b == 0 && s.mouseDriver >= 0); }

// Records the edges between the state before and after one change of a button's sources.
void NoteButtonChange(State& s, int b, bool wasHeld) {
    bool held = ButtonHeld(s, b);
    if (held && !wasHeld) s.down[static_cast<size_t>(b)] = true;
    // A press and release within one frame set both edges, so a quick click is not lost.
    if (!held && wasHeld) s.up[static_cast<size_t>(b)] = true;
}

// Released contacts keep their id until they are erased. With 0 and 2 in use, the result is 1.
int LowestFreeFingerId(const State& s) {
    for (int id = 0;; ++id) {
        bool used = std::any_of(s.contacts.begin(), s.contacts.end(), [id](const Contact& c) { return c.fingerId == id; });
        if (!used) return id;
    }
}

// Skips released contacts that still wait to report their end. The pointer goes into the contacts
// vector, so it must not be used after a contact is added.
Contact* FindLive(State& s, bool fromMouse, int64_t platformId) {
    for (auto& c : s.contacts)
        if (!c.released && c.fromMouse == fromMouse && (fromMouse || c.platformId == platformId)) return &c;
    return nullptr;
}

void BeginContact(State& s, bool fromMouse, int64_t platformId, Vector2 at) {
    Contact c;
    c.fromMouse = fromMouse;
    c.platformId = platformId;
    c.fingerId = LowestFreeFingerId(s);
    c.position = c.lastFramePosition = c.pressPosition = at;
    c.beganThisFrame = true;
    // Measured from where and when the last tap was lifted, not from where it was pressed.
    const bool nearLastTap = Vector2::Distance(at, s.lastTapPosition) <= Input::kMultiTapPixels;
    c.tapCount = (Now() - s.lastTapTime <= Input::kMultiTapSeconds && nearLastTap) ? s.lastTapCount + 1 : 1;
    s.contacts.push_back(c);
}

void EndContact(State& s, Contact& c, TouchPhase phase) {
    c.released = true;
    c.endPhase = phase;
    // A canceled contact leaves the tap record alone, so it cannot count towards a double tap.
    if (phase == TouchPhase::Ended) {
        s.lastTapPosition = c.position;
        s.lastTapTime = Now();
        s.lastTapCount = c.tapCount;
    }
}

void OnMouseDown(State& s, const PlatformEvent& e) {
    if (e.button < 0 || e.button >= kMouseButtons) return;
    s.mousePosition = {e.x, e.y};
    bool was = ButtonHeld(s, e.button);
    s.realButton[static_cast<size_t>(e.button)] = true;
    NoteButtonChange(s, e.button, was);
    // A repeated down without an up keeps the existing contact instead of adding a second one.
    if (e.button == 0 && !FindLive(s, true, 0)) BeginContact(s, true, 0, {e.x, e.y});
}

void OnMouseUp(State& s, const PlatformEvent& e) {
    if (e.button < 0 || e.button >= kMouseButtons) return;
    s.mousePosition = {e.x, e.y};
    bool was = ButtonHeld(s, e.button);
    s.realButton[static_cast<size_t>(e.button)] = false;
    NoteButtonChange(s, e.button, was);
    if (e.button == 0)
        if (Contact* c = FindLive(s, true, 0)) {
            // Moved before ending, because EndContact stores this position as the last tap's
            // place.
            c->position = {e.x, e.y};
            EndContact(s, *c, TouchPhase::Ended);
        }
}

void OnMouseMove(State& s, const PlatformEvent& e) {
    s.mousePosition = {e.x, e.y};
    if (Contact* c = FindLive(s, true, 0)) c->position = {e.x, e.y};
}

bool AnyRealButton(const State& s) {
    return std::any_of(s.realButton.begin(), s.realButton.end(), [](bool b) { return b; });
}

void OnTouchDown(State& s, const PlatformEvent& e) {
    s.touchSupported = true;
    // A second down for a finger we still hold means its up was lost: end the old one first.
    if (Contact* old = FindLive(s, false, e.fingerId)) {
        // The held state has to be read before the driver changes, or NoteButtonChange would see
        // no edge.
        bool was = ButtonHeld(s, 0);
        if (s.mouseDriver == old->fingerId) s.mouseDriver = -1;
        NoteButtonChange(s, 0, was);
        EndContact(s, *old, TouchPhase::Ended);
    }
    // The ended contact still occupies its finger id, so the new one gets a different number.
    BeginContact(s, false, e.fingerId, {e.x, e.y});
    // The first finger takes the mouse, unless a real button is held. Further fingers leave it
    // alone, and when the driver lifts, a finger already down does not take over.
    if (s.mouseDriver < 0 && !AnyRealButton(s)) {
        bool was = ButtonHeld(s, 0);
        s.mouseDriver = s.contacts.back().fingerId;
        s.mousePosition = {e.x, e.y};
        NoteButtonChange(s, 0, was);
    }
}

void OnTouchMove(State& s, const PlatformEvent& e) {
    Contact* c = FindLive(s, false, e.fingerId);
    if (!c) return;
    c->position = {e.x, e.y};
    if (s.mouseDriver == c->fingerId) s.mousePosition = c->position;
}

void OnTouchUp(State& s, const PlatformEvent& e) {
    Contact* c = FindLive(s, false, e.fingerId);
    if (!c) return;
    c->position = {e.x, e.y};
    if (s.mouseDriver == c->fingerId) {
        bool was = ButtonHeld(s, 0);
        s.mousePosition = c->position;
        s.mouseDriver = -1;
        NoteButtonChange(s, 0, was);
    }
    EndContact(s, *c, TouchPhase::Ended);
}

void OnKeyDown(State& s, const PlatformEvent& e) {
    int32_t key = e.key == static_cast<int32_t>(KeyCode::AppBack) ? static_cast<int32_t>(KeyCode::Escape) : e.key;
    // Added before the repeat check, so holding the key keeps deleting; the same goes for line
    // breaks below.
    if (key == static_cast<int32_t>(KeyCode::Backspace)) s.text += '\b';
    if (key == static_cast<int32_t>(KeyCode::Return) || key == static_cast<int32_t>(KeyCode::KeypadEnter)) s.text += '\n';
    if (e.repeat || Contains(s.keysHeld, key)) return;
    s.keysHeld.push_back(key);
    s.keysDown.push_back(key);
}

void OnKeyUp(State& s, const PlatformEvent& e) {
    int32_t key = e.key == static_cast<int32_t>(KeyCode::AppBack) ? static_cast<int32_t>(KeyCode::Escape) : e.key;
    auto it = std::find(s.keysHeld.begin(), s.keysHeld.end(), key);
    // An up for a key not held, for instance after focus loss cleared the list, makes no edge.
    if (it == s.keysHeld.end()) return;
    s.keysHeld.erase(it);
    s.keysUp.push_back(key);
}

void OnFocusLost(State& s) {
    for (auto& c : s.contacts)
        if (!c.released) EndContact(s, c, TouchPhase::Canceled);
    s.realButton.fill(false);
    s.mouseDriver = -1;
    s.keysHeld.clear();
}

// Drops what ended last frame and starts a new frame's edges.
void BeginFrame(State& s) {
    // Must come before new events are applied, so that finger ids of finished contacts are free
    // again.
    std::erase_if(s.contacts, [](const Contact& c) { return c.reportedEnd; });
    for (auto& c : s.contacts) {
        c.lastFramePosition = c.position;
        c.beganThisFrame = false;
    }
    s.down.fill(false);
    s.up.fill(false);
    s.scrollDelta = {};
    s.keysDown.clear();
    s.keysUp.clear();
    s.text.clear();
    s.touches.clear();
}

// Turns the contacts into this frame's touches.
void EndFrame(State& s) {
    for (auto& c : s.contacts) {
        Touch t;
        t.fingerId = c.fingerId;
        t.position = c.position;
        t.tapCount = c.tapCount;
        // A mouse pressed at x = 100 and then seen at 130 and 150 reports 30 and 50, where a
        // finger would report 30 and 20.
        t.deltaPosition = c.fromMouse ? c.position - c.pressPosition : c.position - c.lastFramePosition;
        // Tested before `released`: a contact pressed and lifted in one frame shows Began now and
        // leaves reportedEnd false, so it survives to show its end next frame.
        if (c.beganThisFrame) {
            t.phase = TouchPhase::Began;
            t.deltaPosition = {};
        } else if (c.released) {
            t.phase = c.endPhase;
            c.reportedEnd = true;
        } else {
            // Vector2 equality is approximate, so a tiny drift still counts as stationary.
            t.phase = t.deltaPosition == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        s.touches.push_back(t);
    }
}

}  // namespace

void Input::ProcessEvents(const std::vector<PlatformEvent>& events) {
    State& s = S();
    BeginFrame(s);
    using Type = PlatformEvent::Type;
    for (const PlatformEvent& e : events) {
        // Mouse events made up from a touch: the touch events carry that press already.
        const bool mouseEvent = e.type == Type::MouseDown || e.type == Type::MouseUp || e.type == Type::MouseMove ||
                                e.type == Type::MouseWheel;
        if (mouseEvent && e.fromTouch) continue;
        switch (e.type) {
            case Type::MouseDown: OnMouseDown(s, e); break;
            case Type::MouseUp: OnMouseUp(s, e); break;
            case Type::MouseMove: OnMouseMove(s, e); break;
            // Several wheel events in one frame add up.
            case Type::MouseWheel: s.scrollDelta += Vector2{e.x, e.y}; break;
            case Type::TouchDown: OnTouchDown(s, e); break;
            case Type::TouchMove: OnTouchMove(s, e); break;
            case Type::TouchUp: OnTouchUp(s, e); break;
            case Type::KeyDown: OnKeyDown(s, e); break;
            case Type::KeyUp: OnKeyUp(s, e); break;
            case Type::TextInput: s.text += e.text; break;
            case Type::FocusLost: OnFocusLost(s); break;
            default: break;
        }
    }
    EndFrame(s);
}

// Also forgets touch support, the last tap and whatever is held.
void Input::Reset() { S() = State{}; }

bool Input::GetMouseButton(int button) {
    return button >= 0 && button < kMouseButtons && ButtonHeld(S(), button);
}
bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < kMouseButtons && S().down[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < kMouseButtons && S().up[static_cast<size_t>(button)];
}
Vector3 Input::mousePosition() { return Vector3(S().mousePosition); }
Vector2 Input::mouseScrollDelta() { return S().scrollDelta; }

// Includes the mouse's contact and those that ended this frame, so callers should check the phase.
int Input::touchCount() { return static_cast<int>(S().touches.size()); }
Touch Input::GetTouch(int index) {
    ASSERT(index >= 0 && index < touchCount(), "touch index out of range: loop up to Input::touchCount()");
    return S().touches[static_cast<size_t>(index)];
}
bool Input::touchSupported() { return S().touchSupported; }
void Input::SetTouchSupported(bool supported) { S().touchSupported = supported; }

// AppBack is stored as Escape, so ask for Escape to catch it.
bool Input::GetKey(KeyCode key) { return Contains(S().keysHeld, static_cast<int32_t>(key)); }
bool Input::GetKeyDown(KeyCode key) { return Contains(S().keysDown, static_cast<int32_t>(key)); }
bool Input::GetKeyUp(KeyCode key) { return Contains(S().keysUp, static_cast<int32_t>(key)); }
// A finger driving button 0 counts as a held button here.
bool Input::anyKey() {
    const State& s = S();
    if (!s.keysHeld.empty()) return true;
    for (int b = 0; b < kMouseButtons; ++b)
        if (ButtonHeld(s, b)) return true;
    return false;
}
bool Input::anyKeyDown() {
    const State& s = S();
    return !s.keysDown.empty() || std::any_of(s.down.begin(), s.down.end(), [](bool d) { return d; });
}
// Refers to the live text, which the next ProcessEvents clears; copy it to keep it longer.
const std::string& Input::inputString() { return S().text; }

}  // namespace engine
