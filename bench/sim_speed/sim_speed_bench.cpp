// A whole level — the shipped level that holds the most items in play, or the one asked for
// with --level N — played through by the game's bot (bench_support::MakeMovePlayer), headless
// and undrawn, from its load to its end (won or lost, end bonus paid and panel up): every frame of
// it, opening and closing included. One playthrough is recorded — every body of the world as
// the game made, changed and removed it — and replayed into a bare Box2D world that steps the
// same bodies the same steps. The same playthrough is also played with every frame drawn by
// the software renderer, for what drawing would cost. The player's own time (its Poll runs
// inside the frame) is taken out of the game's figures: the player is not the game. Times are
// CPU time of the thread (cpu_clock.h).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/alloc_counter.h"
#include "bench/support/arguments.h"
#include "bench/support/bare_world.h"
#include "bench/support/cpu_clock.h"
#include "bench/support/densest_level.h"
#include "bench/support/headless_game.h"
#include "bench/support/machine_cores.h"
#include "bench/support/metrics.h"
#include "bench/support/playthrough.h"
#include "bench/support/turns.h"
#include "bench/support/world_schedule.h"

namespace {

using bench_support::BareWorld;

constexpr unsigned long long kSeed = 7;
// Drawn playthroughs cost a software-rendered frame each: fewer turns of them.
constexpr int kDrawnRepetitions = 3;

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
    double withPlayer = 0.0;  // the last undrawn playthrough's seconds with the player's share
    auto playthrough = [&](bool drawing) {
        bench_support::PlayOptions run = options;
        run.record = nullptr;
        run.drawing = drawing;
        bench_support::PlayResult result;
        bench_support::Play(game, run, result);
        sameRun = sameRun && result.digest == recorded.digest && result.frames == recorded.frames;
        if (!drawing) withPlayer = result.cpuSeconds;
        return result.cpuSeconds - result.playerSeconds;
    };
    auto bareRun = [&](BareWorld::Sleep sleep) {
        BareWorld bare(schedule, sleep);
        const double start = bench_support::ThreadCpuSeconds();
        bare.Run();
        const double seconds = bench_support::ThreadCpuSeconds() - start;
        benchmark::DoNotOptimize(bare.bodyCount());
        return seconds;
    };
    // Sides of a turn: the game undrawn, the bare world with the game's sleep switches, and
    // with Box2D's own sleeping; the drawn playthrough has turns of its own with an undrawn one.
    enum Side : size_t { kGame, kBare, kBareOwnSleep };
    std::vector<double> withPlayerSeconds;
    bench_support::Turns turns({[&] {
                                    const double seconds = playthrough(false);
                                    withPlayerSeconds.push_back(withPlayer);
                                    return seconds;
                                },
                                [&] { return bareRun(BareWorld::Sleep::AsTheGame); },
                                [&] { return bareRun(BareWorld::Sleep::BoxOwn); }});
    enum DrawnSide : size_t { kDrawn, kUndrawn };
    bench_support::Turns drawnTurns({[&] { return playthrough(true); }, [&] { return playthrough(false); }});
    benchmark::RegisterBenchmark("BM_PlaythroughAgainstBareBox2D",
                                 [&](benchmark::State& state) {
                                     for (auto _ : state) {
                                         const std::vector<double> taken = turns.Take();
                                         state.SetIterationTime(taken[kGame]);
                                         state.counters["bare_ms"] = taken[kBare] * 1e3;
                                         state.counters["bare_own_sleep_ms"] = taken[kBareOwnSleep] * 1e3;
                                         state.counters["ratio"] = taken[kGame] / taken[kBare];
                                     }
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_PlaythroughDrawnAgainstUndrawn",
                                 [&](benchmark::State& state) {
                                     for (auto _ : state) {
                                         const std::vector<double> taken = drawnTurns.Take();
                                         state.SetIterationTime(taken[kDrawn]);
                                         state.counters["undrawn_ms"] = taken[kUndrawn] * 1e3;
                                         state.counters["ratio"] = taken[kDrawn] / taken[kUndrawn];
                                     }
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(kDrawnRepetitions);
    benchmark::RunSpecifiedBenchmarks();
    if (!sameRun) std::fprintf(stderr, "a timed playthrough ended elsewhere than the recorded one\n");

    const double ours = turns.Median(kGame), bare = turns.Median(kBare);
    const double drawn = drawnTurns.Median(kDrawn);
    std::sort(withPlayerSeconds.begin(), withPlayerSeconds.end());
    const double withPlayerMedian = withPlayerSeconds.empty() ? 0.0 : withPlayerSeconds[withPlayerSeconds.size() / 2];
    const auto [lowest, highest] = turns.RatioRange(kGame, kBare);
    std::printf("%zu turns: %.1f ms through the game (%.1f ms with the player's own time), %.1f ms bare Box2D "
                "(medians); ratios of a turn from %.3f to %.3f\n",
                turns.count(), ours * 1e3, withPlayerMedian * 1e3, bare * 1e3, lowest, highest);
    std::printf("%zu turns drawn against undrawn: %.1f ms drawn every frame (median)\n", drawnTurns.count(), drawn * 1e3);
    bench_support::PrintCores();
    auto perWallSecond = [&](double seconds) { return seconds > 0 ? simulated / seconds : 0.0; };
    bench_support::Metric("sim_seconds_per_wall_second", perWallSecond(ours), "x", "info");
    bench_support::Metric("sim_seconds_per_wall_second_with_player", perWallSecond(withPlayerMedian), "x", "info");
    bench_support::Metric("sim_seconds_per_wall_second_bare", perWallSecond(bare), "x", "info");
    bench_support::Metric("sim_seconds_per_wall_second_drawn", perWallSecond(drawn), "x", "info");
    bench_support::Metric("sim_drawing_cost_ratio", drawnTurns.MedianRatio(kDrawn, kUndrawn), "x", "info");
    bench_support::Metric("sim_cost_own_sleep_ratio", turns.MedianRatio(kGame, kBareOwnSleep), "x", "info");
    bench_support::Metric("sim_cost_ratio", turns.MedianRatio(kGame, kBare), "x", "target<=1.3");
    benchmark::Shutdown();
    return sameRun ? 0 : 1;
}
