#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/input/script_recording.h"
#include "engine/platform/platform_event.h"

namespace engine {

// Writes what the player did as an input script (the format ScriptedInput reads), so that any
// game can be played again exactly: the recording's header (version, seed, first scene,
// screen), every press, move, release, key and focus change at the time of the frame that read
// it, and the length of every frame. The input system hands it each frame's events
// (InputSystem::SetRecorder). Lines reach the file at the end of every frame that has any, so a
// game that crashes still leaves what led to it.
//
// What a script cannot say is left out, with one warning each in the log: buttons other than
// the left one, touches (the mouse events the system makes from them are kept), text input and
// window resizes.
class InputRecorder {
public:
    static Result<std::unique_ptr<InputRecorder>> Open(const std::string& path, const ScriptRecording& header);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // One frame: it began at `frameStart` on the unscaled clock, lasts `delta`, and read
    // `events`.
    void RecordFrame(double frameStart, float delta, const std::vector<PlatformEvent>& events);
    // Writes the last run of frames and closes the file; reports the first write error.
    Status Close();

    const std::string& path() const { return path_; }

private:
    InputRecorder(std::string path, std::FILE* file) : path_(std::move(path)), file_(file) {}

    void RecordEvent(double at, const PlatformEvent& event);
    void WriteLine(const std::string& line);
    void FlushFrameRun();
    void WarnOnce(bool& warned, const char* what);

    std::string path_;
    std::FILE* file_ = nullptr;
    std::string pending_;
    FrameRun run_;
    bool pressed_ = false;
    bool failed_ = false;
    std::string failure_;
    bool warnedButtons_ = false;
    bool warnedTouches_ = false;
    bool warnedText_ = false;
    bool warnedResize_ = false;
};

}  // namespace engine
