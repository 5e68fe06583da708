/*
 * Turns a timed script, read from text or built by chained calls, into platform events. Parse and
 * the builder methods both pass each step through Check and then AddChecked, so steps_ is in time
 * order and its presses and releases match before playback starts. Poll walks steps_ with next_,
 * turns points into window pixels through Resolve and appends the events that are due. Checking
 * and playback keep separate pointer state, so Rewind can replay the list without checking it
 * again.
 */
#include "engine/input/scripted_input.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <type_traits>

#include "engine/core/log.h"

namespace engine {
namespace {

// The returned views point into the buffer behind `line`, so that text must outlive them. Counting
// '\r' as a blank lets files with CRLF line ends read like the others.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Blanks at the end of a line leave i equal to start, and no empty token is added.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Points are read as float directly: a recorded position written in its shortest form must
// come back as the very same float, which a detour through double does not promise.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    // std::from_chars does not accept a leading plus, so one is dropped here.
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole token must be used up: "1.5x" fails, and so does "2.5" read as an int, which stops
    // at the dot.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    // std::from_chars reads "inf" and "nan" as valid floating-point values; they are refused here.
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
    return true;
}

constexpr int kMaxScreenSide = 16384;

// Reads one of a recording's lines into `recording`. Returns whether `t` is such a line;
// `reason` is set when it is one but malformed or out of place.
bool ParseRecordingLine(const std::vector<std::string_view>& t, bool beforeSteps, ScriptRecording& recording,
                        std::string& reason) {
    const std::string_view word = t[0];
    // False leaves `recording` and `reason` untouched, and Parse goes on to try the line as a
    // pointer line or a timed step.
    if (word != "version" && word != "seed" && word != "scene" && word != "screen" && word != "frames") return false;
    if (word != "frames" && !beforeSteps) {
        reason = fmt::format("\"{}\" must come before the first step", word);
        return true;
    }
    if (word == "version" || word == "scene") {
        // Tokens has split at blanks, so a name with a space in it arrives as two words and is
        // refused.
        if (t.size() != 2) reason = fmt::format("\"{}\" takes one word", word);
        else (word == "version" ? recording.version : recording.scene) = std::string(t[1]);
    } else if (word == "seed") {
        // Parsing into an unsigned type refuses "-1" as well as values too large for 64 bits.
        uint64_t seed = 0;
        if (t.size() != 2 || !ParseNumber(t[1], seed)) reason = "\"seed\" takes a whole number >= 0";
        else recording.seed = seed;
    } else if (word == "screen") {
        // Read into locals first, so a bad line such as "screen 720 0" leaves the recorded size as
        // it was.
        int w = 0, h = 0;
        if (t.size() != 3 || !ParseNumber(t[1], w) || !ParseNumber(t[2], h) || w < 1 || h < 1 || w > kMaxScreenSide ||
            h > kMaxScreenSide)
            reason = fmt::format("\"screen\" takes a width and a height in pixels, 1 to {}", kMaxScreenSide);
        else {
            recording.screenWidth = w;
            recording.screenHeight = h;
        }
    } else {
        FrameRun run;
        if (t.size() != 3 || !ParseNumber(t[1], run.count) || run.count < 1 || !ParseNumber(t[2], run.delta) ||
            run.delta <= 0 || run.delta > 1)
            reason = "\"frames\" takes a count >= 1 and a frame length in seconds, above 0 and at most 1";
        else recording.frames.push_back(run);
    }
    return true;
}

}  // namespace

// --- building ------------------------------------------------------------------------------

std::string ScriptedInput::Check(const Step& step) const {
    // A NaN time has to be refused first: it compares false with everything and would pass the
    // order checks below.
    if (!std::isfinite(step.time) || step.time < 0) return "the time must be a number of seconds >= 0";
    // Equal times are allowed; such steps are played in the order they were added.
    if (!steps_.empty() && step.time < steps_.back().time)
        return fmt::format("time {} is before the previous step's {}", step.time, steps_.back().time);
    // The tolerance absorbs rounding: a drag at 0.1 over 0.2 ends at 0.30000000000000004, and a
    // step at 0.3 must still be able to follow it. This holds for key and focus steps too, not
    // just pointer steps.
    if (step.time + 1e-9 < buildBusyUntil_)
        return fmt::format("starts at {} while the drag before it runs until {}", step.time, buildBusyUntil_);
    if (step.kind == Kind::Drag && (!std::isfinite(step.duration) || step.duration < 0))
        return "a drag lasts a number of seconds >= 0";
    if (step.kind == Kind::Press && buildPressed_) return "press while the pointer is already down";
    if (step.kind == Kind::Release && !buildPressed_) return "release while the pointer is up";
    if (step.hasPoint && (!std::isfinite(step.point.x) || !std::isfinite(step.point.y)))
        return "the point must be finite";
    return {};
}

// Expects a step that Check has accepted, and updates the state against which Check judges the
// next one.
void ScriptedInput::AddChecked(Step step) {
    if (step.kind == Kind::Press) buildPressed_ = true;
    // Losing focus counts as lifting the pointer, so a press may follow it directly, while a
    // release would be refused.
    if (step.kind == Kind::Release || step.kind == Kind::FocusLost) buildPressed_ = false;
    if (step.kind == Kind::Drag) buildBusyUntil_ = step.time + step.duration;
    steps_.push_back(step);
}

ScriptedInput& ScriptedInput::SetPointer(Pointer pointer) {
    // Parse holds the "pointer" line to the same rule, but returns an error instead of asserting.
    ASSERT(steps_.empty(), "choose the pointer before adding steps");
    pointer_ = pointer;
    return *this;
}

// The builder methods for steps all end here. The check is the one Parse uses, but in code a
// refused step is a programming error, so it asserts with the reason.
ScriptedInput& ScriptedInput::Add(Step step) {
    std::string reason = Check(step);
    ASSERT(reason.empty(), "scripted input step refused: " + reason);
    AddChecked(step);
    return *this;
}

ScriptedInput& ScriptedInput::Press(double at, Vector2 point, Space space) {
    return Add({at, Kind::Press, point, true, space});
}
ScriptedInput& ScriptedInput::Move(double at, Vector2 point, Space space) {
    return Add({at, Kind::Move, point, true, space});
}
// Only the target is stored; the start is wherever the pointer is when playback reaches the step.
// The braces fill Step in the order its fields are declared.
ScriptedInput& ScriptedInput::Drag(double at, Vector2 to, double duration, Space space) {
    return Add({at, Kind::Drag, to, true, space, duration});
}
ScriptedInput& ScriptedInput::Release(double at) {
    return Add({at, Kind::Release});
}
// Playback sends a move to the point and then the release, both in the same Poll.
ScriptedInput& ScriptedInput::ReleaseAt(double at, Vector2 point, Space space) {
    return Add({at, Kind::Release, point, true, space});
}
// Check does not track keys, so a second KeyDown without a KeyUp between is accepted.
ScriptedInput& ScriptedInput::KeyDown(double at, KeyCode key) {
    Step s{at, Kind::KeyDown};
    s.key = key;
    return Add(s);
}
ScriptedInput& ScriptedInput::KeyUp(double at, KeyCode key) {
    Step s{at, Kind::KeyUp};
    s.key = key;
    return Add(s);
}
ScriptedInput& ScriptedInput::Key(double at, KeyCode key) {
    Step s{at, Kind::Key};
    s.key = key;
    return Add(s);
}
ScriptedInput& ScriptedInput::FocusLost(double at) {
    return Add({at, Kind::FocusLost});
}
ScriptedInput& ScriptedInput::FocusGained(double at) {
    return Add({at, Kind::FocusGained});
}


// --- reading scripts -----------------------------------------------------------------------

Result<ScriptedInput> ScriptedInput::Load(const std::string& path) {
    // Binary mode keeps the bytes as they are on disk; Tokens deals with any '\r'.
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{path, "", "cannot open the input script"};
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

// Stops at the first bad line and returns its error, dropping what was read before it. Empty text
// gives a script without steps.
Result<ScriptedInput> ScriptedInput::Parse(std::string_view text, const std::string& file) {
    ScriptedInput script;
    int lineNumber = 0;
    while (!text.empty()) {
        size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        // Without a final newline, find returns npos: `line` is then all the remaining text, and
        // clearing `text` ends the loop.
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        ++lineNumber;
        // The cut comes before the split into words, so a '#' inside a word also starts a comment:
        // "scene level#3" names the scene "level".
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        std::vector<std::string_view> t = Tokens(line);
        if (t.empty()) continue;
        auto fail = [&](std::string reason) { return Error{file, fmt::format("line {}", lineNumber), std::move(reason)}; };

        std::string recordingProblem;
        // True with an empty problem means the line was accepted; true with a problem means it was
        // recognized but refused.
        if (ParseRecordingLine(t, script.steps_.empty(), script.recording_, recordingProblem)) {
            if (!recordingProblem.empty()) return fail(recordingProblem);
            continue;
        }
        if (t[0] == "pointer") {
            if (!script.steps_.empty()) return fail("\"pointer\" must come before the first step");
            if (t.size() != 2 || (t[1] != "mouse" && t[1] != "touch")) return fail("expected \"pointer mouse\" or \"pointer touch\"");
            script.pointer_ = t[1] == "touch" ? Pointer::Touch : Pointer::Mouse;
            continue;
        }

        Step step;
        step.line = lineNumber;
        if (!ParseNumber(t[0], step.time)) return fail(fmt::format("\"{}\" is not a time in seconds", t[0]));
        if (t.size() < 2) return fail("a time needs a command after it (press, drag, move, release, key, ...)");
        const std::string_view command = t[1];
        size_t next = 2;

        // Optional "X Y" then keywords "world", "screen", "over D" in any order.
        auto readPoint = [&](bool required) -> std::string {
            float x = 0, y = 0;
            // Both numbers must parse before either is taken. "release 5" therefore leaves `next`
            // on the 5, and the loop below reports it as unexpected.
            if (next + 1 < t.size() && ParseNumber(t[next], x) && ParseNumber(t[next + 1], y)) {
                step.point = {x, y};
                step.hasPoint = true;
                next += 2;
            } else if (required) {
                return fmt::format("\"{}\" needs a point: two numbers X Y", command);
            }
            while (next < t.size()) {
                // The space keywords need a point before them, so "release world" is refused.
                if (t[next] == "world" && step.hasPoint) {
                    step.space = Space::World;
                    ++next;
                } else if (t[next] == "screen" && step.hasPoint) {
                    step.space = Space::Screen;
                    ++next;
                } else if (t[next] == "over" && command == "drag") {
                    // Without "over" the duration stays 0 and the drag arrives at once. A negative
                    // duration parses here and is refused by Check.
                    if (next + 1 >= t.size() || !ParseNumber(t[next + 1], step.duration))
                        return "\"over\" needs a duration in seconds";
                    next += 2;
                } else {
                    return fmt::format("unexpected \"{}\"", t[next]);
                }
            }
            return {};
        };
        auto readKey = [&]() -> std::string {
            if (t.size() != 3) return fmt::format("\"{}\" needs one key name", command);
            auto key = KeyCodeFromName(t[2]);
            if (!key) return fmt::format("unknown key \"{}\"", t[2]);
            step.key = *key;
            return {};
        };

        std::string reason;
        if (command == "press") {
            step.kind = Kind::Press;
            reason = readPoint(true);
        } else if (command == "move") {
            step.kind = Kind::Move;
            reason = readPoint(true);
        } else if (command == "drag") {
            step.kind = Kind::Drag;
            reason = readPoint(true);
        } else if (command == "release") {
            step.kind = Kind::Release;
            reason = readPoint(false);
        } else if (command == "key" || command == "keydown" || command == "keyup") {
            step.kind = command == "key" ? Kind::Key : command == "keydown" ? Kind::KeyDown : Kind::KeyUp;
            reason = readKey();
        } else if (command == "focus") {
            if (t.size() != 3 || (t[2] != "lost" && t[2] != "gained")) reason = "expected \"focus lost\" or \"focus gained\"";
            // The fallback to FocusLost on a malformed line is never stored, because the reason
            // set above makes the line fail below.
            step.kind = t.size() == 3 && t[2] == "gained" ? Kind::FocusGained : Kind::FocusLost;
        } else {
            reason = fmt::format("unknown command \"{}\"", command);
        }
        // Order and press rules are checked only once the line itself is well formed, so their
        // errors carry the line number too.
        if (reason.empty()) reason = script.Check(step);
        if (!reason.empty()) return fail(reason);
        script.AddChecked(step);
    }
    return script;
}

// --- playback ------------------------------------------------------------------------------

double ScriptedInput::endTime() const {
    // A press at 0.5 followed by a drag at 0.6 over 0.2 gives 0.8; a script without steps gives 0.
    double end = 0;
    for (const Step& s : steps_) end = std::max(end, s.time + (s.kind == Kind::Drag ? s.duration : 0.0));
    return end;
}

// dragFrom_ needs no reset: with dragging_ false, the next drag sets it again. The steps, the
// recording and the converter stay.
void ScriptedInput::Rewind() {
    next_ = 0;
    position_ = {};
    pressed_ = false;
    dragging_ = false;
}

// Conversion happens at sending time, with the camera as it is then. A drag comes here on each
// Poll, so its world target follows a moving camera.
bool ScriptedInput::Resolve(const Step& step, Vector2& screen) {
    if (step.space == Space::Screen) {
        screen = step.point;
        return true;
    }
    if (!worldToScreen_) {
        Log::Error("scripted input: the step at {} uses world units but no camera converter is set; skipped",
                   step.line ? fmt::format("line {}", step.line) : fmt::format("{} s", step.time));
        return false;
    }
    screen = worldToScreen_(step.point);
    return true;
}

// The caller gives the event type for both kinds of pointer, and pointer_ picks one.
void ScriptedInput::EmitPointer(PlatformEvent::Type mouseType, PlatformEvent::Type touchType, Vector2 at,
                                std::vector<PlatformEvent>& out) {
    PlatformEvent e;
    e.x = at.x;
    e.y = at.y;
    if (pointer_ == Pointer::Mouse) {
        e.type = mouseType;
        e.button = 0;
    } else {
        e.type = touchType;
        e.fingerId = kScriptFingerId;
    }
    out.push_back(std::move(e));
}

void ScriptedInput::EmitMove(Vector2 at, std::vector<PlatformEvent>& out) {
    // Updated even when no event goes out, so a drag that follows starts from here.
    position_ = at;
    // A finger that is up has no position to report; a mouse hovers.
    if (pointer_ == Pointer::Touch && !pressed_) return;
    EmitPointer(PlatformEvent::Type::MouseMove, PlatformEvent::Type::TouchMove, at, out);
}

void ScriptedInput::Poll(double now, std::vector<PlatformEvent>& out) {
    using Type = PlatformEvent::Type;
    // A late frame catches up: steps at 0.50 and 0.60 polled first at 0.61 are both sent, in
    // order.
    while (next_ < steps_.size()) {
        const Step& step = steps_[next_];
        // The tolerance lets a clock that lands a rounding error short of the step's time still
        // count as having reached it.
        if (step.time > now + 1e-9) break;
        Vector2 at;
        switch (step.kind) {
            case Kind::Press:
                if (Resolve(step, at)) {
                    position_ = at;
                    pressed_ = true;
                    EmitPointer(Type::MouseDown, Type::TouchDown, at, out);
                }
                break;
            case Kind::Move:
                if (Resolve(step, at)) EmitMove(at, out);
                break;
            case Kind::Drag: {
                // The start is fixed on the drag's first Poll, because EmitMove changes position_
                // every frame and the straight line must keep its origin.
                if (!dragging_) {
                    dragging_ = true;
                    dragFrom_ = position_;
                }
                if (!Resolve(step, at)) {
                    dragging_ = false;
                    break;
                }
                // For a drag at 0.60 over 0.2 from x 360 to 400, a Poll at 0.65 gives f of about
                // 0.25 and x of about 370. A duration of 0 counts as arrived, which avoids
                // dividing by zero.
                double f = step.duration > 0 ? (now - step.time) / step.duration : 1.0;
                if (f < 1.0) {
                    EmitMove(Vector2::LerpUnclamped(dragFrom_, at, static_cast<float>(f)), out);
                    // Returning without advancing next_ makes the next Poll resume this same drag.
                    return;  // still under way: nothing after it is due yet
                }
                dragging_ = false;
                // The last move uses the target itself, so a frame that comes after the end does
                // not overshoot. The loop then goes on to steps due in this same frame.
                EmitMove(at, out);
                break;
            }
            case Kind::Release:
                // If the point cannot be converted, the pointer is still released, at its last
                // position.
                if (step.hasPoint && Resolve(step, at)) EmitMove(at, out);
                // Only a press that was sent is released; a skipped press leaves nothing to lift.
                if (pressed_) {
                    EmitPointer(Type::MouseUp, Type::TouchUp, position_, out);
                    pressed_ = false;
                }
                break;
            case Kind::KeyDown:
            case Kind::KeyUp:
            case Kind::Key: {
                PlatformEvent e;
                e.key = static_cast<int>(step.key);
                // A Key step passes both tests and gives a down and then an up in the same Poll.
                if (step.kind != Kind::KeyUp) {
                    e.type = Type::KeyDown;
                    out.push_back(e);
                }
                if (step.kind != Kind::KeyDown) {
                    e.type = Type::KeyUp;
                    out.push_back(e);
                }
                break;
            }
            case Kind::FocusLost:
            case Kind::FocusGained: {
                PlatformEvent e;
                e.type = step.kind == Kind::FocusLost ? Type::FocusLost : Type::FocusGained;
                out.push_back(e);
                // The window system forgets the press with the focus; so does the script.
                if (step.kind == Kind::FocusLost) pressed_ = false;
                break;
            }
        }
        // Skipped steps get here too, so they are not tried again; only a drag under way leaves
        // before this.
        ++next_;
    }
}

}  // namespace engine
