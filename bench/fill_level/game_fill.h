#pragma once
#include <memory>
#include <string>

#include "tests/support/temp_dir.h"

namespace fill_bench {

// One frame of the game's headless loop.
inline constexpr float kFrameSeconds = 1.0f / 60.0f;
// The whole fill and settle: 30 seconds of frames.
inline constexpr int kFillFrames = 30 * 60;

// The game as its headless run has it, without a window: every content type registered, the
// engine's standard systems (the renderer has no backend, so it only reports visibility; the
// audio goes nowhere), the shipped content with this build's generated sprites and sounds,
// and the level scene loader. Progress goes to a settings store in a temp folder of its own.
class GameFill {
public:
    GameFill();
    ~GameFill();
    GameFill(const GameFill&) = delete;
    GameFill& operator=(const GameFill&) = delete;

    // Clears the world and opens level `number` as a returning player with lives to spend,
    // with the same random seed every time, so every load plays out the same. False (and a
    // line on stderr) when the level cannot be built.
    bool LoadLevel(int number);
    // One frame of kFrameSeconds.
    void Frame();
    // The items in play (active item objects).
    int ItemCount() const;
    // A digest of every item's position, to tell whether two runs played out the same.
    unsigned long long ItemPositionsDigest() const;

private:
    void UseFreshSettings();

    testing_support::TempDir folder_{"fill-bench"};
    int settingsRound_ = 0;
};

}  // namespace fill_bench
