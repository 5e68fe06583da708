// A frame of the game during play, headless and undrawn, on the benchmarks' tall level of
// about 300 items (bench_support::kTallLevel) and, for comparison, on the shipped level that
// holds the most items once in play: the real content, the engine's systems and the player
// making moves through the engine's input (bench_support::MakeMovePlayer). The player's own
// time and allocations (its Poll runs inside the frame) are taken out: the player is not the
// game.
//
// game_frame_ratio: one playthrough with the player moving as fast as it can is recorded —
// every frame's kind and every body of the world as the game made, changed and removed it —
// and replayed into a bare Box2D world that steps the same bodies the same steps. The ratio
// sets the game's frames in play (from the first frame in state Playing to the last) against
// the bare world's steps of those frames, both in CPU time of the thread (cpu_clock.h).
//
// steady_frame_allocs: a playthrough where the player looks at the field for a second before
// each move. A steady frame is one in play with no chain being resolved, no touch on the field
// and no item joining or leaving it (bench_support::FrameNote::steady): the field rests or
// settles while the player looks, as most frames of a game go. Frames of a touch, of a
// resolution and of the refill after it are counted apart.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "bench/support/allocation_traces.h"
#include "bench/support/arguments.h"
#include "bench/support/bare_world.h"
#include "bench/support/bench_levels.h"
#include "bench/support/cpu_clock.h"
#include "bench/support/densest_level.h"
#include "bench/support/headless_game.h"
#include "bench/support/machine_cores.h"
#include "bench/support/metrics.h"
#include "bench/support/playthrough.h"
#include "bench/support/turns.h"
#include "bench/support/world_schedule.h"
#include "game/core/level_outcome.h"

namespace {

using bench_support::BareWorld;
using bench_support::FrameNote;

constexpr unsigned long long kSeed = 7;
// How long the player of the allocation count looks at the field before each move.
constexpr int kThinkFrames = 60;

bench_support::PlayOptions OptionsFor(int level) {
    bench_support::PlayOptions options;
    options.level = level;
    options.seed = kSeed;
    return options;
}

struct Recorded {
    int level = 0;
    bench_support::WorldSchedule schedule;
    bench_support::PlayResult play;
    // The frames from the first in play to the last (in one stretch: play starts once and
    // ends once), and the world steps taken in them.
    int firstInPlay = -1, lastInPlay = -1;
    int framesInPlay = 0;
    int firstStep = 0, endStep = 0;
};

void Record(bench_support::HeadlessGame& game, Recorded& recorded) {
    bench_support::PlayOptions options = OptionsFor(recorded.level);
    options.notes = true;
    options.record = &recorded.schedule;
    bench_support::Play(game, options, recorded.play);
    const std::vector<FrameNote>& notes = recorded.play.notes;
    for (int f = 0; f < static_cast<int>(notes.size()); ++f) {
        if (!notes[static_cast<size_t>(f)].inPlay) continue;
        ++recorded.framesInPlay;
        if (recorded.firstInPlay < 0) recorded.firstInPlay = f;
        recorded.lastInPlay = f;
    }
    if (recorded.firstInPlay < 0) return;
    recorded.firstStep = notes[static_cast<size_t>(recorded.firstInPlay)].firstStep;
    const FrameNote& last = notes[static_cast<size_t>(recorded.lastInPlay)];
    recorded.endStep = last.firstStep + last.steps;
}

int WindowFrames(const Recorded& recorded) { return recorded.lastInPlay - recorded.firstInPlay + 1; }

// CPU seconds of the game's frames in play in one playthrough, the player's share taken out;
// false when it did not play out as the recorded one.
bool TimeGameInPlay(bench_support::HeadlessGame& game, const Recorded& recorded, double& seconds) {
    bench_support::PlayOptions options = OptionsFor(recorded.level);
    options.windowFirst = recorded.firstInPlay;
    options.windowLast = recorded.lastInPlay;
    bench_support::PlayResult play;
    bench_support::Play(game, options, play);
    seconds = play.windowCpuSeconds - play.windowPlayerSeconds;
    return play.digest == recorded.play.digest && play.frames == recorded.play.frames;
}

// CPU seconds of the bare world's steps that the game took in its frames in play.
double TimeBareInPlay(const Recorded& recorded, BareWorld::Sleep sleep) {
    BareWorld bare(recorded.schedule, sleep);
    bare.RunTo(recorded.firstStep);
    const double start = bench_support::ThreadCpuSeconds();
    bare.RunTo(recorded.endStep);
    const double seconds = bench_support::ThreadCpuSeconds() - start;
    benchmark::DoNotOptimize(bare.bodyCount());
    return seconds;
}

// The game's own allocations per frame of each kind, in a playthrough where the player looks
// before each move.
struct AllocationsByKind {
    int steady = 0, touching = 0, resolving = 0, refilling = 0;
    size_t steadyAllocations = 0, touchingAllocations = 0, resolvingAllocations = 0, refillingAllocations = 0;
    int steadyFramesThatAllocated = 0;
    int chains = 0;
};

AllocationsByKind CountAllocations(bench_support::HeadlessGame& game, int level) {
    bench_support::PlayOptions options = OptionsFor(level);
    options.thinkFrames = kThinkFrames;
    options.watchItems = true;
    options.notes = true;
    bench_support::PlayResult play;
    bench_support::Play(game, options, play);
    AllocationsByKind counted;
    counted.chains = play.chains;
    for (const FrameNote& note : play.notes) {
        const size_t own = note.allocations - note.playerAllocations;
        if (note.steady()) {
            ++counted.steady;
            counted.steadyAllocations += own;
            counted.steadyFramesThatAllocated += own > 0 ? 1 : 0;
        } else if (note.inPlay && note.resolving) {
            ++counted.resolving;
            counted.resolvingAllocations += own;
        } else if (note.inPlay && note.refilling) {
            ++counted.refilling;
            counted.refillingAllocations += own;
        } else if (note.inPlay) {
            ++counted.touching;
            counted.touchingAllocations += own;
        }
    }
    return counted;
}

double PerFrame(size_t allocations, int frames) { return frames > 0 ? static_cast<double>(allocations) / frames : 0.0; }

// --allocation-traces: the allocation count's playthrough again, printing the call stacks of
// the steady frames' allocations, most frequent first.
void PrintSteadyAllocationStacks(bench_support::HeadlessGame& game, int level) {
    bench_support::AllocationTraces traces;
    bench_support::PlayOptions options = OptionsFor(level);
    options.thinkFrames = kThinkFrames;
    options.watchItems = true;
    options.beforeFrame = [&](const FrameNote& expected) {
        if (expected.steady()) traces.Arm();
    };
    options.afterFrame = [&](const FrameNote& note) { traces.Disarm(note.steady()); };
    bench_support::PlayResult play;
    bench_support::Play(game, options, play);
    traces.Print(stdout, 40);
}

// --perf-control FIFO: the ratio's playthrough five times more under
// `perf record --control fifo:FIFO -D -1`, which records from the first frame in play to the
// last of each.
void ProfileFramesInPlay(bench_support::HeadlessGame& game, int level, const std::string& control) {
    std::ofstream perf(control);
    bool recording = false;
    bench_support::PlayOptions options = OptionsFor(level);
    options.beforeFrame = [&](const FrameNote& expected) {
        if (expected.inPlay && !recording) {
            perf << "enable" << std::endl;
            recording = true;
        }
    };
    options.afterFrame = [&](const FrameNote& note) {
        if (!note.inPlay && recording) {
            perf << "disable" << std::endl;
            recording = false;
        }
    };
    for (int run = 0; run < 5; ++run) {
        bench_support::PlayResult play;
        bench_support::Play(game, options, play);
        if (recording) perf << "disable" << std::endl;
        recording = false;
    }
}

// One level's ratio: its recorded playthrough and the turns of the game against the bare
// world.
struct Measured {
    Recorded recorded;
    int items = 0;
    bool sameRun = true;
    std::unique_ptr<bench_support::Turns> turns;
};

// Sides of each turn: the game, the bare world with the game's sleep switches, the bare
// world with Box2D's own sleeping.
enum Side : size_t { kGame, kBare, kBareOwnSleep };

bool Prepare(bench_support::HeadlessGame& game, Measured& measured) {
    Recorded& recorded = measured.recorded;
    Record(game, recorded);
    const bench_support::PlayResult& play = recorded.play;
    if (recorded.framesInPlay == 0) {
        std::fprintf(stderr, "level %d never came into play\n", recorded.level);
        return false;
    }
    std::printf("level %d (%d items in play): %d frames, %d chains played, %s, %d world steps, "
                "%d bodies joined (at most %d at once); frames %d to %d in play (%d of them in state Playing) "
                "with world steps %d to %d\n",
                recorded.level, measured.items, play.frames, play.chains,
                std::string(game::ResultName(play.outcome.result)).c_str(), recorded.schedule.steps,
                static_cast<int>(recorded.schedule.bodies.size()), recorded.schedule.MostBodies(),
                recorded.firstInPlay, recorded.lastInPlay, recorded.framesInPlay, recorded.firstStep,
                recorded.endStep - 1);
    measured.turns = std::make_unique<bench_support::Turns>(std::vector<std::function<double()>>{
        [&game, &measured] {
            double seconds = 0.0;
            measured.sameRun = TimeGameInPlay(game, measured.recorded, seconds) && measured.sameRun;
            return seconds;
        },
        [&measured] { return TimeBareInPlay(measured.recorded, BareWorld::Sleep::AsTheGame); },
        [&measured] { return TimeBareInPlay(measured.recorded, BareWorld::Sleep::BoxOwn); }});
    return true;
}

void Register(Measured& measured, int repetitions) {
    const std::string name = "BM_FramesInPlayAgainstBareBox2D/level" + std::to_string(measured.recorded.level);
    benchmark::RegisterBenchmark(name.c_str(),
                                 [&measured](benchmark::State& state) {
                                     for (auto _ : state) {
                                         const std::vector<double> taken = measured.turns->Take();
                                         state.SetIterationTime(taken[kGame]);
                                         state.counters["bare_ms"] = taken[kBare] * 1e3;
                                         state.counters["bare_own_sleep_ms"] = taken[kBareOwnSleep] * 1e3;
                                         state.counters["ratio"] = taken[kGame] / taken[kBare];
                                     }
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(repetitions);
}

void PrintTurns(const Measured& measured) {
    const bench_support::Turns& turns = *measured.turns;
    const double inPlay = WindowFrames(measured.recorded);
    const auto [lowest, highest] = turns.RatioRange(kGame, kBare);
    std::printf("level %d, %zu turns: a frame in play %.3f ms through the game, its steps %.3f ms bare (medians); "
                "ratios of a turn from %.3f to %.3f\n",
                measured.recorded.level, turns.count(), turns.Median(kGame) * 1e3 / inPlay,
                turns.Median(kBare) * 1e3 / inPlay, lowest, highest);
}

// The shipped level's ratio is for comparison: fewer turns of it.
constexpr int kShippedRepetitions = 3;
constexpr int kRepetitions = 7;

}  // namespace

int main(int argc, char** argv) {
    const bool allocationTraces = bench_support::TakeFlag(argc, argv, "--allocation-traces");
    const auto perfControl = bench_support::TakeValue(argc, argv, "--perf-control");
    // --level N measures another level than the tall one (and no shipped one beside it).
    const auto levelArgument = bench_support::TakeValue(argc, argv, "--level");
    bench_support::Initialize(&argc, argv);
    bench_support::HeadlessGame game;
    if (!game.ready()) return 1;
    const int level = levelArgument ? std::atoi(levelArgument->c_str()) : bench_support::kTallLevel;
    if (allocationTraces) {
        PrintSteadyAllocationStacks(game, level);
        return 0;
    }
    if (perfControl) {
        ProfileFramesInPlay(game, level, *perfControl);
        return 0;
    }
    Measured measured;
    measured.recorded.level = level;
    measured.items = bench_support::ItemsTenSecondsIntoPlay(game, level, kSeed);
    if (measured.items < 0) return 1;
    std::printf("level %d holds %d items ten seconds into play\n", level, measured.items);
    Measured shipped;
    if (!levelArgument) {
        shipped.recorded.level = bench_support::DensestShippedLevel(game, kSeed, shipped.items);
        if (shipped.recorded.level == 0) return 1;
    }
    if (!Prepare(game, measured)) return 1;
    if (shipped.recorded.level != 0 && !Prepare(game, shipped)) return 1;
    Register(measured, kRepetitions);
    if (shipped.turns) Register(shipped, kShippedRepetitions);
    benchmark::RunSpecifiedBenchmarks();
    const bool sameRun = measured.sameRun && shipped.sameRun;
    if (!sameRun) std::fprintf(stderr, "a timed playthrough ended elsewhere than the recorded one\n");

    const AllocationsByKind allocations = CountAllocations(game, level);
    std::printf("level %d, allocation count's playthrough (a second's look before each move): %d chains; %d steady "
                "frames (%d of them allocated), %d touching, %d resolving, %d refilling\n",
                level, allocations.chains, allocations.steady, allocations.steadyFramesThatAllocated,
                allocations.touching, allocations.resolving, allocations.refilling);
    PrintTurns(measured);
    if (shipped.turns) PrintTurns(shipped);
    bench_support::PrintCores();
    const bench_support::Turns& turns = *measured.turns;
    bench_support::Metric("game_frame_items", measured.items, "count", "info");
    bench_support::Metric("game_frame_in_play_ms", turns.Median(kGame) * 1e3 / WindowFrames(measured.recorded), "ms",
                          "info");
    bench_support::Metric("game_frame_own_sleep_ratio", turns.MedianRatio(kGame, kBareOwnSleep), "x", "info");
    if (shipped.turns) {
        bench_support::Metric("game_frame_shipped_level", shipped.recorded.level, "count", "info");
        bench_support::Metric("game_frame_shipped_items", shipped.items, "count", "info");
        bench_support::Metric("game_frame_shipped_ratio", shipped.turns->MedianRatio(kGame, kBare), "x", "info");
    }
    bench_support::Metric("touching_frame_allocs", PerFrame(allocations.touchingAllocations, allocations.touching),
                          "count", "info");
    bench_support::Metric("resolving_frame_allocs", PerFrame(allocations.resolvingAllocations, allocations.resolving),
                          "count", "info");
    bench_support::Metric("refilling_frame_allocs", PerFrame(allocations.refillingAllocations, allocations.refilling),
                          "count", "info");
    bench_support::Metric("game_frame_ratio", turns.MedianRatio(kGame, kBare), "x", "target<=1.25");
    bench_support::Metric("steady_frame_allocs", PerFrame(allocations.steadyAllocations, allocations.steady), "count",
                          "target<=0");
    benchmark::Shutdown();
    return sameRun ? 0 : 1;
}
