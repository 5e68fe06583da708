#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A run of frames of one length, as a recording keeps its frame clock: `count` frames, each
// `delta` unscaled seconds long.
struct FrameRun {
    int64_t count = 0;
    float delta = 0;

    bool operator==(const FrameRun&) const = default;
};

// What a recorded input script says about the game it was taken from, so that the game can be
// run again exactly: the same build, random seed, first scene and screen, and every frame as
// long as it was. A hand-written script leaves all of it empty.
struct ScriptRecording {
    std::string version;          // of the program that recorded it
    std::optional<uint64_t> seed;  // of the game's random numbers
    std::string scene;            // the scene the game started in
    int screenWidth = 0;          // drawable pixels; 0 when not recorded
    int screenHeight = 0;
    std::vector<FrameRun> frames;  // the frame clock, in order

    bool hasFrameClock() const { return !frames.empty(); }
    int64_t frameCount() const {
        int64_t total = 0;
        for (const FrameRun& run : frames) total += run.count;
        return total;
    }
    double duration() const {
        double seconds = 0;
        for (const FrameRun& run : frames) seconds += static_cast<double>(run.count) * run.delta;
        return seconds;
    }
};

// Hands out a recording's frame lengths one frame at a time, then nothing.
class RecordedFrameClock {
public:
    explicit RecordedFrameClock(std::vector<FrameRun> runs) : runs_(std::move(runs)) {}

    std::optional<float> Next() {
        while (run_ < runs_.size() && used_ >= runs_[run_].count) {
            ++run_;
            used_ = 0;
        }
        if (run_ >= runs_.size()) return std::nullopt;
        ++used_;
        return runs_[run_].delta;
    }

private:
    std::vector<FrameRun> runs_;
    size_t run_ = 0;
    int64_t used_ = 0;
};

}  // namespace engine
