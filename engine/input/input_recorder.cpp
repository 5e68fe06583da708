/*
 * Turns platform events into lines of script text and writes them to the recording file.
 * RecordFrame gathers the lines in pending_, then writes and flushes them together. Frame lengths
 * take a slower path: run_ counts equal ones and becomes a line only when the length changes or
 * the recording closes. Open and Close call RecordFrame with a zero length and no events just to
 * push out pending lines. The first write failure stays in failed_ and failure_ until Close
 * returns it.
 */
#include "engine/input/input_recorder.h"

#include <cerrno>
#include <charconv>
#include <cstring>

#include "engine/core/log.h"
#include "engine/input/key_code.h"

namespace engine {
namespace {

// The shortest text that reads back as exactly `value`: a replay must see the very same
// numbers the game saw.
template <typename T>
std::string Exact(T value) {
    // 64 characters hold the shortest exact form of a float or double with room to spare, and
    // to_chars ignores the locale, so the decimal separator stays a point.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string Point(const PlatformEvent& e) { return Exact(e.x) + " " + Exact(e.y); }

}  // namespace

Result<std::unique_ptr<InputRecorder>> InputRecorder::Open(const std::string& path, const ScriptRecording& header) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return Error{path, "", fmt::format("cannot write the input recording: {}", std::strerror(errno))};
    std::unique_ptr<InputRecorder> recorder(new InputRecorder(path, file));
    recorder->WriteLine("# chainfall input recording: play it again with --script " + path);
    if (!header.version.empty()) recorder->WriteLine("version " + header.version);
    if (header.seed) recorder->WriteLine("seed " + std::to_string(*header.seed));
    if (!header.scene.empty()) recorder->WriteLine("scene " + header.scene);
    if (header.screenWidth > 0 && header.screenHeight > 0)
        recorder->WriteLine(fmt::format("screen {} {}", header.screenWidth, header.screenHeight));
    recorder->RecordFrame(0, 0, {});  // writes the header out at once
    return recorder;
}

InputRecorder::~InputRecorder() {
    // The result is dropped here, so an owner that needs to know about write errors calls Close
    // first.
    if (file_) (void)Close();
}

void InputRecorder::RecordFrame(double frameStart, float delta, const std::vector<PlatformEvent>& events) {
    if (delta > 0) {
        // Frames of 0.5, 0.5 and 0.25 seconds give "frames 2 0.5" when the third arrives, and a
        // new run of 0.25 starts. The flush must come before run_.delta is overwritten, or the old
        // run would be written with the new length.
        if (run_.count > 0 && run_.delta != delta) FlushFrameRun();
        run_.delta = delta;
        ++run_.count;
    }
    for (const PlatformEvent& e : events) RecordEvent(frameStart, e);
    if (pending_.empty() || !file_ || failed_) return;
    // The flush hands the lines to the operating system at once, so they outlive a crash of the
    // process.
    if (std::fwrite(pending_.data(), 1, pending_.size(), file_) != pending_.size() || std::fflush(file_) != 0) {
        failed_ = true;
        failure_ = std::strerror(errno);
        Log::Error("{}: the input recording stopped: {}", path_, failure_);
    }
    pending_.clear();
}

void InputRecorder::RecordEvent(double at, const PlatformEvent& e) {
    using Type = PlatformEvent::Type;
    const std::string time = Exact(at);
    switch (e.type) {
        case Type::MouseDown:
        case Type::MouseUp: {
            if (e.button != 0) {
                WarnOnce(warnedButtons_, "buttons other than the left one");
                return;
            }
            const bool down = e.type == Type::MouseDown;
            if (down == pressed_) return;  // the script format refuses a second press or release
            pressed_ = down;
            WriteLine(time + (down ? " press " : " release ") + Point(e));
            return;
        }
        case Type::MouseMove: WriteLine(time + " move " + Point(e)); return;
        case Type::KeyDown:
        case Type::KeyUp: {
            if (e.repeat) return;
            auto name = KeyCodeName(static_cast<KeyCode>(e.key));
            if (name) WriteLine(time + (e.type == Type::KeyDown ? " keydown " : " keyup ") + *name);
            return;
        }
        case Type::FocusLost:
            // A release that arrives after the focus loss then matches pressed_ and is dropped,
            // while the next press is recorded.
            pressed_ = false;  // the script lifts the pointer with the focus, as the window system does
            WriteLine(time + " focus lost");
            return;
        case Type::FocusGained: WriteLine(time + " focus gained"); return;
        case Type::TouchDown:
        case Type::TouchUp:
        case Type::TouchMove: WarnOnce(warnedTouches_, "touches (the mouse events made from them are kept)"); return;
        case Type::TextInput: WarnOnce(warnedText_, "text input"); return;
        case Type::Resized: WarnOnce(warnedResize_, "window resizes (a replay keeps the first size)"); return;
        default: return;
    }
}

void InputRecorder::WriteLine(const std::string& line) {
    pending_ += line;
    pending_ += '\n';
}

void InputRecorder::FlushFrameRun() {
    if (run_.count > 0) WriteLine(fmt::format("frames {} {}", run_.count, Exact(run_.delta)));
    run_ = {};
}

void InputRecorder::WarnOnce(bool& warned, const char* what) {
    if (warned) return;
    warned = true;
    Log::Warning("{}: the input recording leaves out {}", path_, what);
}

Status InputRecorder::Close() {
    if (!file_) return failed_ ? Status(Error{path_, "", "the input recording stopped: " + failure_}) : Status(Ok{});
    // The open run must become a line before the empty RecordFrame, which is what writes pending_
    // to the file.
    FlushFrameRun();
    RecordFrame(0, 0, {});
    const bool closed = std::fclose(file_) == 0;
    // Null marks the recorder as closed: the destructor skips a second fclose, and a repeated
    // Close returns the same result.
    file_ = nullptr;
    if (!failed_ && !closed) {
        failed_ = true;
        failure_ = std::strerror(errno);
    }
    if (failed_) return Error{path_, "", "the input recording stopped: " + failure_};
    return Ok{};
}

}  // namespace engine
