#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench_support {
class HeadlessGame;
struct WorldSchedule;
}  // namespace bench_support

namespace special_sweep {

// How many specials a sweep sets off: striped items of every direction code in turn (0 row,
// 1 column, 2 both, 3 eight ways), and one multicolour item among them.
inline constexpr int kStripedItems = 20;
inline constexpr int kMulticolourItems = 1;

struct SweepOptions {
    int level = 0;
    unsigned long long seed = 1;
    // Frames timed from the hits on; 0 runs them until the last item that was on the field at
    // the hits has left it (looking at the field after every frame, which costs a little:
    // a run that looks is not timed), at most kMostSweepFrames (a sweep still clearing
    // then is not measured: false).
    int sweepFrames = 0;
    bench_support::WorldSchedule* record = nullptr;  // write the world's schedule here
    // Called with true just before the hits and with false after the last sweep frame, or
    // after the first profiledFrames of them when that is above 0 (for a profiler).
    std::function<void(bool sweeping)> onSweep;
    int profiledFrames = 0;
};

// One playout, every figure in CPU time of the thread.
struct SweepResult {
    int itemsInPlay = 0;   // on the field once settled
    int visibleItems = 0;  // of them in view, before specials were made of some
    int striped = 0;       // specials made
    int multicolour = 0;
    int sweptColour = -1;  // the colour the multicolour item was given to sweep
    // Items that were on the field at the hits and had left it by the end of the sweep.
    int itemsSwept = 0;
    // The settled field's frames before any special was made.
    std::vector<double> steadySeconds;
    std::vector<size_t> steadyAllocations;
    // The sweep's frames; the first holds the hits.
    std::vector<double> sweepSeconds;
    std::vector<size_t> sweepAllocations;
    // The world steps of the settled frames and of the sweep frames (when recorded): from the
    // first up to, not including, the end.
    int steadyFirstStep = 0;
    int steadyEndStep = 0;
    int sweepFirstStep = 0;
    int sweepEndStep = 0;
    unsigned long long digest = 0;  // HeadlessGame::PlayDigest after the sweep
    // The copies the object pool made during the sweep (it makes one when none is free), by tag.
    std::map<std::string, int> poolGrowth;
};

// The cap on a sweep that is run until the field it hit is gone: the level's own bonus, which
// starts when the sweep's level is won, waits four seconds before it touches the field, and
// the specials take a second to land before the hits.
inline constexpr int kMostSweepFrames = 160;

// Loads the level, lets it come into play and settle, times the settled field's frames, wins
// the level (its state goes to PreWinAnimations, where the bonus runs), turns items in view
// into the specials as the bonus flowers turn items striped, lets them land, and sets them all
// off in one frame as the end-of-level bonus sets off the striped items it made (each hit
// through its IDestroyableComponent, its score added and shown); the multicolour item sweeps
// the colour most items in view have. Then times the frames of the sweep. False (and a line
// on stderr) when the level cannot be loaded, never comes into play, has too few items in
// view, or the sweep does not end within kMostSweepFrames.
bool PlaySweep(bench_support::HeadlessGame& game, const SweepOptions& options, SweepResult& result);

}  // namespace special_sweep
