#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "engine/core/vector2.h"
#include "engine/input/event_source.h"
#include "engine/input/key_code.h"
#include "engine/input/script_recording.h"
#include "engine/platform/platform_event.h"

namespace engine {

// A timed list of presses, drags, releases and keys that turns into platform events, so the
// headless runner, tests and the bot play through exactly the path real input takes: added as
// an event source (InputSystem::AddSource), it is polled at step 1 of each frame next to the
// window's events. Times are seconds on the unscaled clock; a step at t is read in the first
// frame that begins at or after t.
//
// Script files hold one step per line; '#' starts a comment, blank lines are ignored:
//
//   pointer touch                    optional, before any step: the pointer acts as a finger
//                                    ("pointer mouse", the default, acts as the left button)
//   0.50 press 360 640               pointer down at (360, 640): window pixels, y up
//   0.60 drag 400 640 over 0.2       glide in a straight line from where the pointer is to
//                                    (400, 640), arriving at 0.80; one move per frame
//   0.85 move 410 650                jump there (a hover when the pointer is up)
//   0.90 release                     pointer up where it is ("release 420 650" moves first)
//   1.00 press 1.5 -2 world          any point may be in world units, converted through the
//                                    camera when the step is sent (see SetWorldToScreen)
//   1.20 key escape                  a key pressed and released in one frame
//   1.30 keydown ctrl                held until "keyup ctrl"
//   2.00 focus lost                  the window loses focus ("focus gained" to come back)
//
// A recording (see InputRecorder) adds what is needed to run its game again exactly; the
// first four lines come before any step, "frames" lines anywhere:
//
//   version 0.12.0                   the program that recorded it
//   seed 17                          the game's random seed
//   scene level3                     the scene it started in
//   screen 720 1280                  the drawable size in pixels
//   frames 240 0.0166666675          the next 240 frames each lasted this many seconds
//
// Times never decrease, and no step starts before a drag in progress has arrived. A press
// while pressed or a release while up is refused: it is always a mistake in the script
// (losing focus lifts the pointer, as the window system does).
// One pointer only: multi-finger gestures are out of reach of scripts.
class ScriptedInput final : public EventSource {
public:
    enum class Pointer { Mouse, Touch };
    enum class Space { Screen, World };
    // The platform finger id scripted touches use.
    static constexpr int64_t kScriptFingerId = 1;

    static Result<ScriptedInput> Load(const std::string& path);
    // `file` names the source in error messages.
    static Result<ScriptedInput> Parse(std::string_view text, const std::string& file = "<script>");

    // Building a script in code (the bot, tests). Steps must be added in time order; a step
    // that a script file would refuse asserts.
    ScriptedInput& SetPointer(Pointer pointer);
    ScriptedInput& Press(double at, Vector2 point, Space space = Space::Screen);
    ScriptedInput& Move(double at, Vector2 point, Space space = Space::Screen);
    ScriptedInput& Drag(double at, Vector2 to, double duration, Space space = Space::Screen);
    ScriptedInput& Release(double at);
    ScriptedInput& ReleaseAt(double at, Vector2 point, Space space = Space::Screen);
    ScriptedInput& KeyDown(double at, KeyCode key);
    ScriptedInput& KeyUp(double at, KeyCode key);
    ScriptedInput& Key(double at, KeyCode key);
    ScriptedInput& FocusLost(double at);
    ScriptedInput& FocusGained(double at);

    // Whoever owns the camera sets how world points become window pixels. World steps sent
    // without one are skipped with an error in the log.
    void SetWorldToScreen(std::function<Vector2(Vector2 world)> converter) { worldToScreen_ = std::move(converter); }

    // Appends the events due by `now` (unscaled seconds): the steps whose time has come, and
    // one move of a drag in progress.
    void Poll(double now, std::vector<PlatformEvent>& out) override;

    Pointer pointer() const { return pointer_; }
    // What the script says about the game it was recorded from (empty when hand-written).
    const ScriptRecording& recording() const { return recording_; }
    bool finished() const { return next_ >= steps_.size(); }
    size_t stepCount() const { return steps_.size(); }
    // When the last step has been sent (a drag counts until it arrives).
    double endTime() const;
    // Starts over from the first step (pointer up, at the origin).
    void Rewind();

private:
    enum class Kind { Press, Move, Drag, Release, KeyDown, KeyUp, Key, FocusLost, FocusGained };
    struct Step {
        double time = 0;
        Kind kind = Kind::Move;
        Vector2 point;
        bool hasPoint = false;
        Space space = Space::Screen;
        double duration = 0;
        KeyCode key = KeyCode::None;
        int line = 0;  // 0 when built in code
    };

    // Empty when the step may follow the ones before it, else why not.
    std::string Check(const Step& step) const;
    void AddChecked(Step step);
    ScriptedInput& Add(Step step);
    bool Resolve(const Step& step, Vector2& screen);
    void EmitPointer(PlatformEvent::Type mouseType, PlatformEvent::Type touchType, Vector2 at,
                     std::vector<PlatformEvent>& out);
    void EmitMove(Vector2 at, std::vector<PlatformEvent>& out);

    std::vector<Step> steps_;
    Pointer pointer_ = Pointer::Mouse;
    ScriptRecording recording_;
    std::function<Vector2(Vector2)> worldToScreen_;

    // Checking state while building.
    bool buildPressed_ = false;
    double buildBusyUntil_ = 0;

    // Playback state.
    size_t next_ = 0;
    Vector2 position_;
    bool pressed_ = false;
    bool dragging_ = false;
    Vector2 dragFrom_;
};

}  // namespace engine
