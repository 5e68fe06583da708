// A whole level — the benchmarks' tall level of about 300 items (bench_support::kTallLevel),
// or the one asked for with --level N — played through by the game's bot
// (bench_support::MakeMovePlayer), headless and undrawn, from its load to its end (won or
// lost, end bonus paid and panel up): every frame of it, opening and closing included. One playthrough is recorded — every body of the world as
// the game made, changed and removed it — and replayed into a bare Box2D world that steps the
// same bodies the same steps. The same playthrough is also played with every frame drawn by
// the software renderer, for what drawing would cost. The player's own time (its Poll runs
// inside the frame) is taken out of the game's figures: the player is not the game. Times are
// CPU time of the thread (cpu_clock.h). The shipped level that holds the most items in play
// is measured beside it, for comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/alloc_counter.h"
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

namespace {

using bench_support::BareWorld;

constexpr unsigned long long kSeed = 7;
// Drawn playthroughs cost a software-rendered frame each: fewer turns of them.
constexpr int kDrawnRepetitions = 3;

// One level's playthrough and its turns against the bare world.
struct Measured {
    int level = 0;
    int items = 0;
    bench_support::PlayOptions options;
    bench_support::WorldSchedule schedule;
    bench_support::PlayResult recorded;
    bool sameRun = true;
    double withPlayer = 0.0;  // the last undrawn playthrough's seconds with the player's share
    std::vector<double> withPlayerSeconds;
    std::unique_ptr<bench_support::Turns> turns;

    double simulated() const { return recorded.frames * static_cast<double>(bench_support::kFrameSeconds); }
};

// Sides of a turn: the game undrawn, the bare world with the game's sleep switches, and
// with Box2D's own sleeping.
enum Side : size_t { kGame, kBare, kBareOwnSleep };

// The game's seconds for one playthrough, the player's share taken out.
double Playthrough(bench_support::HeadlessGame& game, Measured& measured, bool drawing) {
    bench_support::PlayOptions run = measured.options;
    run.record = nullptr;
    run.drawing = drawing;
    bench_support::PlayResult result;
    bench_support::Play(game, run, result);
    measured.sameRun = measured.sameRun && result.digest == measured.recorded.digest &&
                       result.frames == measured.recorded.frames;
    if (!drawing) measured.withPlayer = result.cpuSeconds;
    return result.cpuSeconds - result.playerSeconds;
}

double BareRun(const bench_support::WorldSchedule& schedule, BareWorld::Sleep sleep) {
    BareWorld bare(schedule, sleep);
    const double start = bench_support::ThreadCpuSeconds();
    bare.Run();
    const double seconds = bench_support::ThreadCpuSeconds() - start;
    benchmark::DoNotOptimize(bare.bodyCount());
    return seconds;
}

bool Prepare(bench_support::HeadlessGame& game, Measured& measured) {
    measured.options.level = measured.level;
    measured.options.seed = kSeed;
    measured.options.record = &measured.schedule;
    if (!bench_support::Play(game, measured.options, measured.recorded)) return false;
    const bench_support::PlayResult& recorded = measured.recorded;
    std::printf("level %d (%d items in play): %d frames (%.1f s of play), %d chains played, %s with score %d, "
                "%d world steps, %d bodies joined (at most %d at once)\n",
                measured.level, measured.items, recorded.frames, measured.simulated(), recorded.chains,
                std::string(game::ResultName(recorded.outcome.result)).c_str(), recorded.outcome.score,
                measured.schedule.steps, static_cast<int>(measured.schedule.bodies.size()),
                measured.schedule.MostBodies());
    if (recorded.outcome.result == game::LevelOutcome::Result::Unfinished)
        std::fprintf(stderr, "level %d did not end within %d frames\n", measured.level, measured.options.frameCap);
    measured.turns = std::make_unique<bench_support::Turns>(std::vector<std::function<double()>>{
        [&game, &measured] {
            const double seconds = Playthrough(game, measured, false);
            measured.withPlayerSeconds.push_back(measured.withPlayer);
            return seconds;
        },
        [&measured] { return BareRun(measured.schedule, BareWorld::Sleep::AsTheGame); },
        [&measured] { return BareRun(measured.schedule, BareWorld::Sleep::BoxOwn); }});
    return true;
}

void Register(Measured& measured, int repetitions) {
    const std::string name = "BM_PlaythroughAgainstBareBox2D/level" + std::to_string(measured.level);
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

void PrintTurns(Measured& measured) {
    const bench_support::Turns& turns = *measured.turns;
    std::sort(measured.withPlayerSeconds.begin(), measured.withPlayerSeconds.end());
    const double withPlayerMedian =
        measured.withPlayerSeconds.empty() ? 0.0 : measured.withPlayerSeconds[measured.withPlayerSeconds.size() / 2];
    const auto [lowest, highest] = turns.RatioRange(kGame, kBare);
    std::printf("level %d, %zu turns: %.1f ms through the game (%.1f ms with the player's own time), %.1f ms bare "
                "Box2D (medians); ratios of a turn from %.3f to %.3f\n",
                measured.level, turns.count(), turns.Median(kGame) * 1e3, withPlayerMedian * 1e3,
                turns.Median(kBare) * 1e3, lowest, highest);
}

// The shipped level's ratio is for comparison: fewer turns of it.
constexpr int kShippedRepetitions = 3;
constexpr int kRepetitions = 7;

}  // namespace

int main(int argc, char** argv) {
    // --level N plays another level than the tall one (and no shipped one beside it).
    const auto levelArgument = bench_support::TakeValue(argc, argv, "--level");
    bench_support::Initialize(&argc, argv);
    bench_support::HeadlessGame game;
    if (!game.ready()) return 1;
    Measured measured;
    measured.level = levelArgument ? std::atoi(levelArgument->c_str()) : bench_support::kTallLevel;
    measured.items = bench_support::ItemsTenSecondsIntoPlay(game, measured.level, kSeed);
    if (measured.items < 0) return 1;
    Measured shipped;
    if (!levelArgument) {
        shipped.level = bench_support::DensestShippedLevel(game, kSeed, shipped.items);
        if (shipped.level == 0) return 1;
    }
    if (!Prepare(game, measured)) return 1;
    if (shipped.level != 0 && !Prepare(game, shipped)) return 1;

    // The drawn playthrough has turns of its own with an undrawn one, on the measured level.
    enum DrawnSide : size_t { kDrawn, kUndrawn };
    bench_support::Turns drawnTurns({[&] { return Playthrough(game, measured, true); },
                                     [&] { return Playthrough(game, measured, false); }});
    Register(measured, kRepetitions);
    if (shipped.turns) Register(shipped, kShippedRepetitions);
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
    const bool sameRun = measured.sameRun && shipped.sameRun;
    if (!sameRun) std::fprintf(stderr, "a timed playthrough ended elsewhere than the recorded one\n");

    const bench_support::Turns& turns = *measured.turns;
    const double ours = turns.Median(kGame), bare = turns.Median(kBare);
    const double drawn = drawnTurns.Median(kDrawn);
    PrintTurns(measured);
    const double withPlayerMedian =
        measured.withPlayerSeconds.empty() ? 0.0 : measured.withPlayerSeconds[measured.withPlayerSeconds.size() / 2];
    if (shipped.turns) PrintTurns(shipped);
    std::printf("%zu turns drawn against undrawn: %.1f ms drawn every frame (median)\n", drawnTurns.count(),
                drawn * 1e3);
    bench_support::PrintCores();
    const double simulated = measured.simulated();
    auto perWallSecond = [&](double seconds) { return seconds > 0 ? simulated / seconds : 0.0; };
    bench_support::Metric("sim_items", measured.items, "count", "info");
    bench_support::Metric("sim_seconds_per_wall_second", perWallSecond(ours), "x", "info");
    bench_support::Metric("sim_seconds_per_wall_second_with_player", perWallSecond(withPlayerMedian), "x", "info");
    bench_support::Metric("sim_seconds_per_wall_second_bare", perWallSecond(bare), "x", "info");
    bench_support::Metric("sim_seconds_per_wall_second_drawn", perWallSecond(drawn), "x", "info");
    bench_support::Metric("sim_drawing_cost_ratio", drawnTurns.MedianRatio(kDrawn, kUndrawn), "x", "info");
    bench_support::Metric("sim_cost_own_sleep_ratio", turns.MedianRatio(kGame, kBareOwnSleep), "x", "info");
    if (shipped.turns) {
        bench_support::Metric("sim_shipped_level", shipped.level, "count", "info");
        bench_support::Metric("sim_shipped_items", shipped.items, "count", "info");
        bench_support::Metric("sim_shipped_cost_ratio", shipped.turns->MedianRatio(kGame, kBare), "x", "info");
    }
    bench_support::Metric("sim_cost_ratio", turns.MedianRatio(kGame, kBare), "x", "target<=1.3");
    benchmark::Shutdown();
    return sameRun ? 0 : 1;
}
