#pragma once
#include <memory>

namespace engine {
class Platform;
}

namespace bench_support {

// One frame of the game's headless loop.
inline constexpr float kFrameSeconds = 1.0f / 60.0f;

// The game in this process as `chainfall --headless` sets it up: every content type, the
// shipped content with this build's generated sprites and sounds (and the benchmarks' own
// levels, bench_levels.h), the level scene loader, the engine's standard systems, headless
// audio (sounds are logged, not played), settings kept in memory, and the software screen of the headless platform with its renderer. As in a
// headless run, frames are drawn only when asked (SetDrawing); undrawn frames still run
// visibility, which the game's logic depends on.
class HeadlessGame {
public:
    HeadlessGame();
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // False (and a line on stderr) when the platform could not be opened.
    bool ready() const { return platform_ != nullptr; }

    // Clears the world and opens level `number` for a first-time player with settings in
    // memory, the process-wide game state a fresh process has and the random seed a headless
    // run with `seed` draws, so every load plays out the same for the same input. False (and
    // a line on stderr) when the level cannot be built.
    bool LoadLevel(int number, unsigned long long seed);
    // One frame of kFrameSeconds; drawn ones clear the screen first and present it after, as
    // the headless loop does.
    void Frame();
    void SetDrawing(bool drawing);

    // The items in play (active item objects).
    static int ItemCount();
    // A digest of every item's position and the score, to tell whether two runs played out
    // the same.
    static unsigned long long PlayDigest();

private:
    std::unique_ptr<engine::Platform> platform_;
    bool drawing_ = false;
};

}  // namespace bench_support
