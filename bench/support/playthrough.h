#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "bench/support/headless_game.h"
#include "engine/input/event_source.h"
#include "game/core/level_outcome.h"

namespace bench_support {

struct WorldSchedule;

// One frame of a playthrough, as the benchmarks read it.
struct FrameNote {
    // The world steps taken before this frame and during it (when the playthrough is recorded).
    int firstStep = 0;
    int steps = 0;
    // The level's state was Playing before and after the frame.
    bool inPlay = false;
    // The frame belongs to a released chain's resolution: from the frame its move is counted
    // to the frame the level raises OnNextMove (hits, flights, falls and refills done).
    bool resolving = false;
    // The player touched the field: it sent events, or held the mouse down, in this frame.
    bool touching = false;
    // Items joined or left the field during the frame or the one before (a newcomer's
    // components start in the frame after it joined): the generators refilling it after a
    // move, items taken off it (with PlayOptions::watchItems only).
    bool refilling = false;
    // In play, no chain being resolved, no touch, no item joining or leaving: the field rests
    // or settles while the player looks for a move.
    bool steady() const { return inPlay && !resolving && !touching && !refilling; }
    double seconds = 0.0;        // wall time of the whole frame (steady clock)
    double playerSeconds = 0.0;  // of which the player's Poll took
    size_t allocations = 0;      // heap allocations during the frame
    size_t playerAllocations = 0;
};

// A playthrough's totals.
struct PlayResult {
    int frames = 0;
    int chains = 0;
    game::LevelOutcome outcome;
    unsigned long long digest = 0;  // HeadlessGame::PlayDigest at the end
    std::vector<FrameNote> notes;   // with PlayOptions::notes
    double seconds = 0.0;           // wall time of all frames
    double playerSeconds = 0.0;     // of which the player's Poll took
    // CPU time of the thread from the first frame's start to the last frame's end (the
    // playthrough's own bookkeeping between frames is a few reads of the clock and counters).
    double cpuSeconds = 0.0;
    // The same over PlayOptions' window of frames, and the player's share of the window (wall).
    double windowCpuSeconds = 0.0;
    double windowPlayerSeconds = 0.0;
    int steps = 0;  // world steps (when recorded)
};

// The player of the benchmarks' levels: one move at a time through the engine's input. It is
// the game's bot (game::BotPlayer) with the greedy policy, seeded as given.
class MovePlayer : public engine::EventSource {
public:
    virtual int chainsPlayed() const = 0;
};
std::unique_ptr<MovePlayer> MakeMovePlayer(unsigned long long seed);

struct PlayOptions {
    int level = 1;
    unsigned long long seed = 1;
    int frameCap = 36000;  // as the headless run's cap
    bool drawing = false;
    bool notes = false;  // keep a FrameNote per frame
    // Frames the player looks at the field before each move (from the start of play, and from
    // the OnNextMove that ends the last resolution: it waits for its moves to play out) before
    // it is asked for one; 0 plays as fast as the player can.
    int thinkFrames = 0;
    // Tell frames in which items joined or left the field (FrameNote::refilling); it looks at
    // every item after each frame.
    bool watchItems = false;
    WorldSchedule* record = nullptr;  // write the world's schedule here
    // Frames windowFirst..windowLast (counted from 0) are timed apart (PlayResult's window).
    int windowFirst = -1;
    int windowLast = -1;
    // Around every frame (for profilers and allocation traces): before it, what it looks like
    // it will be from how the last one ended (without times, steps and counts); after it, what
    // it was (without the player's share and the steps).
    std::function<void(const FrameNote& expected)> beforeFrame;
    std::function<void(const FrameNote& note)> afterFrame;
};

// Loads the level and plays it with the player until it has ended (won or lost, its end bonus
// paid and its panel up) or the cap is reached, timing every frame. False when the level
// could not be loaded.
bool Play(HeadlessGame& game, const PlayOptions& options, PlayResult& result);

}  // namespace bench_support
