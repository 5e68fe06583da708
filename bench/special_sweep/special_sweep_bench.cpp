// The end-of-level bonus at its heaviest, headless and undrawn, on the benchmarks' tall level
// of about 300 items (bench_support::kTallLevel): once the field has settled the level is won,
// twenty items in view turn striped (direction codes 0 to 3 in turn) and one turns
// multicolour, and all of them are set off in the same frame, each hit through its
// IDestroyableComponent as the bonus hits the striped items it made (special_sweep::PlaySweep).
// The sweep is the frames from the hits to the last frame in which an item that was on the
// field at the hits leaves it (lines, gift boxes, the multicolour item's bolts and its own
// end). Times are CPU time of the thread (cpu_clock.h). The output also names the copies the
// object pool had to make during the sweep.
//
// sweep_frame_ratio: one playout is recorded — every body of the world as the game made,
// changed and removed it — and replayed into a bare Box2D world that steps the same bodies the
// same steps; the game's sweep frames against the bare world's steps of those frames.
//
// sweep_worst_frame_ratio: the sweep's slowest frame against the settled field's median frame
// (the same level, the two seconds before the specials are made). Every playout does the same
// work frame by frame, so each sweep frame's time is its median over the playouts, and the
// slowest of those is taken: a stall of the shared machine in one playout is not the game's.
//
// sweep_frame_allocs: the heap allocations of a sweep frame, on average (the hits' own in the
// first frame).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "bench/special_sweep/sweep_run.h"
#include "bench/support/alloc_counter.h"
#include "bench/support/arguments.h"
#include "bench/support/bare_world.h"
#include "bench/support/bench_levels.h"
#include "bench/support/cpu_clock.h"
#include "bench/support/headless_game.h"
#include "bench/support/machine_cores.h"
#include "bench/support/metrics.h"
#include "bench/support/turns.h"
#include "bench/support/world_schedule.h"

namespace {

using bench_support::BareWorld;
using special_sweep::SweepResult;

constexpr unsigned long long kSeed = 7;
constexpr int kRepetitions = 7;

double Sum(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0); }

double MedianOf(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The recorded playout and the timed ones.
struct Measured {
    int level = 0;
    bench_support::WorldSchedule schedule;
    SweepResult recorded;
    std::vector<SweepResult> timed;
    std::vector<double> bareSteady;  // the bare world's seconds of the settled frames' steps, per turn
    bool sameRun = true;
};

double TimeGameSweep(bench_support::HeadlessGame& game, Measured& measured) {
    special_sweep::SweepOptions options;
    options.level = measured.level;
    options.seed = kSeed;
    options.sweepFrames = static_cast<int>(measured.recorded.sweepSeconds.size());
    SweepResult result;
    if (!special_sweep::PlaySweep(game, options, result) || result.digest != measured.recorded.digest) {
        measured.sameRun = false;
        return 0.0;
    }
    const double seconds = Sum(result.sweepSeconds);
    measured.timed.push_back(std::move(result));
    return seconds;
}

// CPU seconds of the bare world's steps from `first` up to `end`.
double TimeBareSteps(const Measured& measured, int first, int end) {
    BareWorld bare(measured.schedule, BareWorld::Sleep::AsTheGame);
    bare.RunTo(first);
    const double start = bench_support::ThreadCpuSeconds();
    bare.RunTo(end);
    const double seconds = bench_support::ThreadCpuSeconds() - start;
    benchmark::DoNotOptimize(bare.bodyCount());
    return seconds;
}

std::vector<double> MedianFrames(const Measured& measured);

// The slowest sweep frame, each frame taken at its median over the timed playouts; `at` is
// where it is.
double WorstMedianFrame(const Measured& measured, size_t& at) {
    const std::vector<double> medians = MedianFrames(measured);
    at = static_cast<size_t>(std::max_element(medians.begin(), medians.end()) - medians.begin());
    return medians.empty() ? 0.0 : medians[at];
}

double MedianSteadyFrame(const Measured& measured) {
    std::vector<double> medians;
    for (const SweepResult& run : measured.timed) medians.push_back(MedianOf(run.steadySeconds));
    return MedianOf(medians);
}

// Each sweep frame's median over the timed playouts.
std::vector<double> MedianFrames(const Measured& measured) {
    std::vector<double> medians;
    for (size_t f = 0; f < measured.recorded.sweepSeconds.size(); ++f) {
        std::vector<double> frame;
        for (const SweepResult& run : measured.timed) frame.push_back(run.sweepSeconds[f]);
        medians.push_back(MedianOf(frame));
    }
    return medians;
}

// The settled frames through the game against the bare world's steps of them: what the
// sweep's ratio stands on.
double SteadyRatio(const Measured& measured) {
    std::vector<double> ratios;
    for (size_t t = 0; t < measured.timed.size() && t < measured.bareSteady.size(); ++t)
        if (measured.bareSteady[t] > 0.0) ratios.push_back(Sum(measured.timed[t].steadySeconds) / measured.bareSteady[t]);
    return MedianOf(ratios);
}

void PrintSlowestFrames(const Measured& measured, int count) {
    const std::vector<double> medians = MedianFrames(measured);
    std::vector<size_t> order(medians.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return medians[a] > medians[b]; });
    const SweepResult& counted = measured.timed.front();
    std::printf("slowest sweep frames (median over playouts):");
    for (size_t i = 0; i < order.size() && i < static_cast<size_t>(count); ++i)
        std::printf(" frame %zu %.3f ms (%zu allocations);", order[i], medians[order[i]] * 1e3,
                    counted.sweepAllocations[order[i]]);
    std::printf("\n");
}

// Each playout's slowest sweep frame against its own median settled frame; the median of those.
double MedianWorstRatioPerRun(const Measured& measured) {
    std::vector<double> ratios;
    for (const SweepResult& run : measured.timed) {
        const double steady = MedianOf(run.steadySeconds);
        if (steady > 0.0) ratios.push_back(*std::max_element(run.sweepSeconds.begin(), run.sweepSeconds.end()) / steady);
    }
    return MedianOf(ratios);
}

double PerFrame(const std::vector<size_t>& allocations) {
    if (allocations.empty()) return 0.0;
    return static_cast<double>(std::accumulate(allocations.begin(), allocations.end(), size_t{0})) /
           static_cast<double>(allocations.size());
}

// --perf-control FIFO[,ACK]: the sweep twenty times more under
// `perf record --control fifo:FIFO[,ACK] -D -1`, recording its frames only. With ACK each
// switch waits for perf's answer, so no frame of the sweep is missed and nothing after it is
// recorded. --perf-frames N records the first N frames of each sweep only.
void ProfileSweeps(bench_support::HeadlessGame& game, const Measured& measured, const std::string& control,
                   int frames) {
    const size_t comma = control.find(',');
    std::ofstream perf(control.substr(0, comma));
    std::ifstream answers;
    if (comma != std::string::npos) answers.open(control.substr(comma + 1));
    special_sweep::SweepOptions options;
    options.level = measured.level;
    options.seed = kSeed;
    options.sweepFrames = static_cast<int>(measured.recorded.sweepSeconds.size());
    options.profiledFrames = frames;
    options.onSweep = [&perf, &answers](bool sweeping) {
        perf << (sweeping ? "enable" : "disable") << std::endl;
        std::string answer;
        if (answers.is_open()) std::getline(answers, answer);
    };
    for (int run = 0; run < 20; ++run) {
        SweepResult result;
        special_sweep::PlaySweep(game, options, result);
    }
}

// Sides of each turn: the game's playout (its sweep frames), the bare world's steps of those
// frames, the bare world's steps of the settled frames.
enum Side : size_t { kGame, kBare, kBareSteady };

void PrintPlayout(const Measured& measured) {
    const SweepResult& r = measured.recorded;
    std::printf("level %d: %d items in play once settled, %d plain ones in view; %d striped and %d multicolour made "
                "(colour %d swept); the sweep took %zu frames (world steps %d to %d) and cleared %d items; "
                "the world held at most %d bodies\n",
                measured.level, r.itemsInPlay, r.visibleItems, r.striped, r.multicolour, r.sweptColour,
                r.sweepSeconds.size(), r.sweepFirstStep, r.sweepEndStep - 1, r.itemsSwept,
                measured.schedule.MostBodies());
    std::printf("copies the object pool made during the sweep:");
    for (const auto& [tag, count] : r.poolGrowth) std::printf(" %s %d;", tag.c_str(), count);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    const auto perfControl = bench_support::TakeValue(argc, argv, "--perf-control");
    // --level N sweeps another level than the tall one.
    const auto levelArgument = bench_support::TakeValue(argc, argv, "--level");
    const auto perfFrames = bench_support::TakeValue(argc, argv, "--perf-frames");
    bench_support::Initialize(&argc, argv);
    bench_support::HeadlessGame game;
    if (!game.ready()) return 1;

    Measured measured;
    measured.level = levelArgument ? std::atoi(levelArgument->c_str()) : bench_support::kTallLevel;
    special_sweep::SweepOptions recording;
    recording.level = measured.level;
    recording.seed = kSeed;
    recording.record = &measured.schedule;
    if (!special_sweep::PlaySweep(game, recording, measured.recorded)) return 1;
    PrintPlayout(measured);
    if (perfControl) {
        ProfileSweeps(game, measured, *perfControl, perfFrames ? std::atoi(perfFrames->c_str()) : 0);
        return 0;
    }

    bench_support::Turns turns({[&game, &measured] { return TimeGameSweep(game, measured); },
                                [&measured] {
                                    return TimeBareSteps(measured, measured.recorded.sweepFirstStep,
                                                         measured.recorded.sweepEndStep);
                                },
                                [&measured] {
                                    const double seconds = TimeBareSteps(measured, measured.recorded.steadyFirstStep,
                                                                         measured.recorded.steadyEndStep);
                                    measured.bareSteady.push_back(seconds);
                                    return seconds;
                                }});
    const std::string name = "BM_SweepFramesAgainstBareBox2D/level" + std::to_string(measured.level);
    benchmark::RegisterBenchmark(name.c_str(),
                                 [&turns](benchmark::State& state) {
                                     for (auto _ : state) {
                                         const std::vector<double> taken = turns.Take();
                                         state.SetIterationTime(taken[kGame]);
                                         state.counters["bare_ms"] = taken[kBare] * 1e3;
                                         state.counters["ratio"] = taken[kBare] > 0.0 ? taken[kGame] / taken[kBare] : 0.0;
                                     }
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(kRepetitions);
    benchmark::RunSpecifiedBenchmarks();
    if (!measured.sameRun || measured.timed.empty()) {
        std::fprintf(stderr, "a timed playout ended elsewhere than the recorded one\n");
        return 1;
    }

    const double frames = static_cast<double>(measured.recorded.sweepSeconds.size());
    const double steady = MedianSteadyFrame(measured);
    size_t worstAt = 0;
    const double worst = WorstMedianFrame(measured, worstAt);
    const SweepResult& counted = measured.timed.front();
    const size_t mostAllocations = *std::max_element(counted.sweepAllocations.begin(), counted.sweepAllocations.end());
    const auto [lowest, highest] = turns.RatioRange(kGame, kBare);
    std::printf("level %d, %zu turns: a sweep frame %.3f ms through the game, its steps %.3f ms bare (medians); "
                "ratios of a turn from %.3f to %.3f\n",
                measured.level, turns.count(), turns.Median(kGame) * 1e3 / frames, turns.Median(kBare) * 1e3 / frames,
                lowest, highest);
    std::printf("slowest sweep frame: frame %zu of the sweep, %.3f ms (median over playouts); settled frame %.3f ms; "
                "most allocations in one sweep frame: %zu\n",
                worstAt, worst * 1e3, steady * 1e3, mostAllocations);
    PrintSlowestFrames(measured, 6);
    std::printf("settled frames: %.3f ms through the game, their steps %.3f ms bare (medians of a frame)\n",
                steady * 1e3, turns.Median(kBareSteady) * 1e3 / static_cast<double>(measured.recorded.steadySeconds.size()));
    bench_support::PrintCores();
    bench_support::Metric("sweep_items", measured.recorded.itemsInPlay, "count", "info");
    bench_support::Metric("sweep_items_cleared", measured.recorded.itemsSwept, "count", "info");
    bench_support::Metric("sweep_frames", frames, "count", "info");
    bench_support::Metric("sweep_frame_ms", turns.Median(kGame) * 1e3 / frames, "ms", "info");
    bench_support::Metric("sweep_steady_frame_ms", steady * 1e3, "ms", "info");
    bench_support::Metric("sweep_worst_frame_ms", worst * 1e3, "ms", "info");
    bench_support::Metric("sweep_worst_frame_ratio_per_playout", MedianWorstRatioPerRun(measured), "x", "info");
    bench_support::Metric("sweep_steady_frame_ratio", SteadyRatio(measured), "x", "info");
    bench_support::Metric("sweep_steady_frame_allocs", PerFrame(counted.steadyAllocations), "count", "info");
    bench_support::Metric("sweep_frame_allocs", PerFrame(counted.sweepAllocations), "count", "info");
    bench_support::Metric("sweep_frame_ratio", turns.MedianRatio(kGame, kBare), "x", "target<=1.5");
    bench_support::Metric("sweep_worst_frame_ratio", steady > 0.0 ? worst / steady : 0.0, "x", "target<=3");
    benchmark::Shutdown();
    return 0;
}
