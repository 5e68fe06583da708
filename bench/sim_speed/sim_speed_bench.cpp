// A whole level — the shipped level that holds the most items in play, or the one asked for
// with --level N — played through by the game's bot (bench_support::MakeMovePlayer), headless
// and undrawn, from its load to its end (won or lost, end bonus paid and panel up): every frame of
// it, opening and closing included. One playthrough is recorded — every body of the world as
// the game made, changed and removed it — and replayed into a bare Box2D world that steps the
// same bodies the same steps. The same playthrough is also played with every frame drawn by
// the software renderer, for what drawing would cost. The player's own time (its Poll runs
// inside the frame) is taken out of the game's figures: the player is not the game.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "bench/support/arguments.h"
#include "bench/support/bare_world.h"
#include "bench/support/densest_level.h"
#include "bench/support/headless_game.h"
#include "bench/support/machine_cores.h"
#include "bench/support/metrics.h"
#include "bench/support/playthrough.h"
#include "bench/support/world_schedule.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench_support::BareWorld;

constexpr unsigned long long kSeed = 7;
// Drawn playthroughs cost a software-rendered frame each: fewer of them.
constexpr int kDrawnRepetitions = 3;

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Timed {
    std::vector<double> game;      // seconds of the whole playthrough, the player's share out
    std::vector<double> withPlayer;
    std::vector<double> bare;
    std::vector<double> bareOwnSleep;
    std::vector<double> drawn;  // drawn playthroughs, the player's share out
};

}  // namespace

int main(int argc, char** argv) {
    const auto levelArgument = bench_support::TakeValue(argc, argv, "--level");
    bench_support::Initialize(&argc, argv);
    bench_support::HeadlessGame game;
    if (!game.ready()) return 1;
    int items = 0;
    const int level = levelArgument ? std::atoi(levelArgument->c_str()) : bench_support::DensestShippedLevel(game, kSeed, items);
    if (level <= 0) return 1;

    bench_support::WorldSchedule schedule;
    bench_support::PlayResult recorded;
    bench_support::PlayOptions options;
    options.level = level;
    options.seed = kSeed;
    options.record = &schedule;
    if (!bench_support::Play(game, options, recorded)) return 1;
    const double simulated = recorded.frames * static_cast<double>(bench_support::kFrameSeconds);
    std::printf("level %d: %d frames (%.1f s of play), %d chains played, %s with score %d, %d world steps, "
                "%d bodies joined (at most %d at once)\n",
                level, recorded.frames, simulated, recorded.chains,
                std::string(game::ResultName(recorded.outcome.result)).c_str(), recorded.outcome.score, schedule.steps,
                static_cast<int>(schedule.bodies.size()), schedule.MostBodies());
    if (recorded.outcome.result == game::LevelOutcome::Result::Unfinished)
        std::fprintf(stderr, "the level did not end within %d frames\n", options.frameCap);

    bool sameRun = true;
    Timed timed;
    auto playthrough = [&](bool drawing, std::vector<double>& into, benchmark::State& state) {
        bench_support::PlayOptions run = options;
        run.record = nullptr;
        run.drawing = drawing;
        bench_support::PlayResult result;
        bench_support::Play(game, run, result);
        sameRun = sameRun && result.digest == recorded.digest && result.frames == recorded.frames;
        const double seconds = result.seconds - result.playerSeconds;
        into.push_back(seconds);
        if (!drawing) timed.withPlayer.push_back(result.seconds);
        state.SetIterationTime(seconds);
    };
    auto bareRun = [&](BareWorld::Sleep sleep, std::vector<double>& into, benchmark::State& state) {
        BareWorld bare(schedule, sleep);
        const Clock::time_point start = Clock::now();
        bare.Run();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        benchmark::DoNotOptimize(bare.bodyCount());
        into.push_back(seconds);
        state.SetIterationTime(seconds);
    };
    benchmark::RegisterBenchmark("BM_PlaythroughUndrawn",
                                 [&](benchmark::State& state) {
                                     for (auto _ : state) playthrough(false, timed.game, state);
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_PlaythroughBareBox2D",
                                 [&](benchmark::State& state) {
                                     for (auto _ : state) bareRun(BareWorld::Sleep::AsTheGame, timed.bare, state);
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_PlaythroughBareBox2DOwnSleep",
                                 [&](benchmark::State& state) {
                                     for (auto _ : state) bareRun(BareWorld::Sleep::BoxOwn, timed.bareOwnSleep, state);
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_PlaythroughDrawnEveryFrame",
                                 [&](benchmark::State& state) {
                                     for (auto _ : state) playthrough(true, timed.drawn, state);
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(kDrawnRepetitions);
    benchmark::RunSpecifiedBenchmarks();
    if (!sameRun) std::fprintf(stderr, "a timed playthrough ended elsewhere than the recorded one\n");

    const double ours = Median(timed.game), bare = Median(timed.bare), drawn = Median(timed.drawn);
    const double withPlayer = Median(timed.withPlayer), ownSleep = Median(timed.bareOwnSleep);
    std::printf("medians: %.1f ms through the game (%.1f ms with the player's own time), %.1f ms bare Box2D, "
                "%.1f ms drawn every frame\n",
                ours * 1e3, withPlayer * 1e3, bare * 1e3, drawn * 1e3);
    bench_support::PrintCores();
    bench_support::Metric("sim_seconds_per_wall_second", ours > 0 ? simulated / ours : 0.0, "x", "info");
    bench_support::Metric("sim_seconds_per_wall_second_with_player", withPlayer > 0 ? simulated / withPlayer : 0.0, "x",
                          "info");
    bench_support::Metric("sim_seconds_per_wall_second_bare", bare > 0 ? simulated / bare : 0.0, "x", "info");
    bench_support::Metric("sim_seconds_per_wall_second_drawn", drawn > 0 ? simulated / drawn : 0.0, "x", "info");
    bench_support::Metric("sim_drawing_cost_ratio", ours > 0 ? drawn / ours : 0.0, "x", "info");
    bench_support::Metric("sim_cost_own_sleep_ratio", ownSleep > 0 ? ours / ownSleep : 0.0, "x", "info");
    bench_support::Metric("sim_cost_ratio", bare > 0 ? ours / bare : 0.0, "x", "target<=1.3");
    benchmark::Shutdown();
    return sameRun ? 0 : 1;
}
