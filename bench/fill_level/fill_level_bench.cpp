// The densest shipped level filled by its generators and left to settle for 30 seconds,
// headless, through the whole game: the real content, every type, the engine's systems (the
// renderer without a backend only reports visibility; the audio goes nowhere) and the level
// scene loader. The same fill is replayed into a bare Box2D world built here: the level's
// outline and every body the game's world held, made, changed and removed before the
// same steps, stepped as often and as finely as the game's. Two bare worlds are timed: one
// where Box2D keeps every item a dynamic body and sleeps the resting ones itself (what the
// same pile costs plain Box2D: fill_cost_ratio), and one that also replays the game's own
// sleep switches (what the game and the engine cost per body the physics still simulates).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/fill_level/game_fill.h"
#include "bench/support/alloc_counter.h"
#include "bench/support/bare_world.h"
#include "bench/support/machine_cores.h"
#include "bench/support/metrics.h"
#include "bench/support/world_recorder.h"
#include "bench/support/world_schedule.h"
#include "engine/core/runtime.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/core/level_scene_loader.h"
#include "game/items/item_physics_manger.h"

namespace {

using Clock = std::chrono::steady_clock;

// The allocations are counted over the last seconds of the fill, when the pile has long
// settled and only the game's routines and checks go on.
constexpr int kSteadyFrames = 3 * 60;
// Fills through the game and bare fills timed side by side for the ratio.
constexpr int kPairs = 9;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct Fill {
    int level = 0;
    int items = 0;
    bench_support::WorldSchedule schedule;
    unsigned long long digest = 0;  // where the items ended
};

// Every shipped level filled in turn; the one that ends with the most items, recorded.
bool ChooseDensestLevel(fill_bench::GameFill& game, Fill& densest) {
    const std::vector<std::string> levels = game::ShippedLevelSceneNames();
    for (size_t n = 0; n < levels.size(); ++n) {
        const int level = static_cast<int>(n) + 1;
        if (!game.LoadLevel(level)) return false;
        for (int f = 0; f < fill_bench::kFillFrames; ++f) game.Frame();
        const int items = game.ItemCount();
        std::printf("level %d holds %d items after its fill\n", level, items);
        if (items > densest.items) {
            densest.level = level;
            densest.items = items;
        }
    }
    if (densest.level == 0) {
        std::fprintf(stderr, "no shipped level filled with any item\n");
        return false;
    }
    bench_support::WorldRecorder recorder(densest.schedule);
    if (!game.LoadLevel(densest.level)) return false;
    for (int f = 0; f < fill_bench::kFillFrames; ++f) game.Frame();
    densest.digest = game.ItemPositionsDigest();
    const bench_support::WorldSchedule& s = densest.schedule;
    std::printf("level %d is the densest: %zu bodies (walls and items) over %d world steps of %.3f s, %d changes made by the game\n",
                densest.level, s.bodies.size(), s.steps, static_cast<double>(s.stepSeconds),
                s.CountOf(bench_support::BodyEvent::Kind::Change));
    return true;
}

// One whole fill through the game, from a freshly loaded level; false when it did not play
// out as the recorded one, so the bare replay would describe another run.
bool TimeGameFill(fill_bench::GameFill& game, const Fill& fill, double& seconds) {
    if (!game.LoadLevel(fill.level)) return false;
    const Clock::time_point start = Clock::now();
    for (int f = 0; f < fill_bench::kFillFrames; ++f) game.Frame();
    seconds = SecondsSince(start);
    return game.ItemPositionsDigest() == fill.digest;
}

double TimeBareFill(const Fill& fill, bench_support::BareWorld::Sleep sleep) {
    bench_support::BareWorld bare(fill.schedule, sleep);
    const Clock::time_point start = Clock::now();
    bare.Run();
    const double seconds = SecondsSince(start);
    benchmark::DoNotOptimize(bare.bodyCount());
    return seconds;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Figures {
    double ratio = 0.0;   // the median of the pairs' ratios
    double lowest = 0.0;  // and their spread
    double highest = 0.0;
    double ours = 0.0;  // median seconds of a fill through the game
    double bare = 0.0;  // median seconds of a bare fill
};

// Fills through the game and bare fills in pairs, one right after the other (each side first
// in turn), and the median of the pairs' ratios. A shared machine's speed drifts by as much
// as a third between runs seconds apart: a slow spell falls on both fills of a pair, where
// medians of each side taken apart can set a slow stretch of one against a quick one of the
// other.
Figures PairedFigures(fill_bench::GameFill& game, const Fill& fill, bench_support::BareWorld::Sleep sleep,
                      bool& sameRun) {
    std::vector<double> ratios, ours, bare;
    for (int pair = 0; pair < kPairs; ++pair) {
        double gameSeconds = 0.0, bareSeconds = 0.0;
        if (pair % 2 == 0) {
            sameRun = TimeGameFill(game, fill, gameSeconds) && sameRun;
            bareSeconds = TimeBareFill(fill, sleep);
        } else {
            bareSeconds = TimeBareFill(fill, sleep);
            sameRun = TimeGameFill(game, fill, gameSeconds) && sameRun;
        }
        ratios.push_back(gameSeconds / bareSeconds);
        ours.push_back(gameSeconds);
        bare.push_back(bareSeconds);
    }
    const auto [lowest, highest] = std::minmax_element(ratios.begin(), ratios.end());
    return {Median(ratios), *lowest, *highest, Median(ours), Median(bare)};
}

// Heap allocations per frame over the fill's last kSteadyFrames, and the fastest item speed
// seen in them (how settled the pile is).
double SteadyAllocationsPerFrame(fill_bench::GameFill& game, const Fill& fill, float& fastest) {
    fastest = 0.0f;
    if (!game.LoadLevel(fill.level)) return -1.0;
    for (int f = 0; f < fill_bench::kFillFrames - kSteadyFrames; ++f) game.Frame();
    size_t allocations = 0;
    for (int f = 0; f < kSteadyFrames; ++f) {
        const size_t before = bench_support::AllocationCount();
        game.Frame();
        allocations += bench_support::AllocationCount() - before;
        // Read outside the counted stretch: the search makes a list.
        for (const game::ItemPhysicsManger* item : engine::FindObjectsOfType<game::ItemPhysicsManger>())
            if (item->body) fastest = std::max(fastest, item->body->velocity().magnitude());
    }
    return static_cast<double>(allocations) / kSteadyFrames;
}

}  // namespace

int main(int argc, char** argv) {
    bench_support::Initialize(&argc, argv);
    fill_bench::GameFill game;
    Fill fill;
    if (!ChooseDensestLevel(game, fill)) return 1;

    bool sameRun = true;
    benchmark::RegisterBenchmark("BM_FillThroughTheGame",
                                 [&](benchmark::State& state) {
                                     for (auto _ : state) {
                                         double seconds = 0.0;
                                         sameRun = TimeGameFill(game, fill, seconds) && sameRun;
                                         state.SetIterationTime(seconds);
                                     }
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_FillBareBox2D",
                                 [&](benchmark::State& state) {
                                     for (auto _ : state)
                                         state.SetIterationTime(TimeBareFill(fill, bench_support::BareWorld::Sleep::BoxOwn));
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);

    benchmark::RunSpecifiedBenchmarks();
    const Figures figures = PairedFigures(game, fill, bench_support::BareWorld::Sleep::BoxOwn, sameRun);
    const Figures sameStates = PairedFigures(game, fill, bench_support::BareWorld::Sleep::AsTheGame, sameRun);
    float fastest = 0.0f;
    const double allocations = SteadyAllocationsPerFrame(game, fill, fastest);
    std::printf("%d pairs of fills against Box2D's own sleeping: ratios from %.3f to %.3f\n", kPairs, figures.lowest,
                figures.highest);
    std::printf("%d pairs of fills against the game's sleep switches replayed: ratios from %.3f to %.3f\n", kPairs,
                sameStates.lowest, sameStates.highest);
    std::printf("the fastest item in the counted stretch moved at %.4f units/s\n", static_cast<double>(fastest));
    if (!sameRun) std::fprintf(stderr, "a timed fill through the game ended elsewhere than the recorded one\n");

    bench_support::PrintCores();
    const double simulated = fill_bench::kFillFrames * static_cast<double>(fill_bench::kFrameSeconds);
    bench_support::Metric("fill_cost_ratio", figures.ratio, "x", "target<=1.25");
    bench_support::Metric("fill_sim_seconds_per_wall_second_ours", simulated / figures.ours, "x", "info");
    bench_support::Metric("fill_sim_seconds_per_wall_second_bare", simulated / figures.bare, "x", "info");
    bench_support::Metric("fill_cost_same_states_ratio", sameStates.ratio, "x", "info");
    bench_support::Metric("fill_sim_seconds_per_wall_second_bare_same_states", simulated / sameStates.bare, "x", "info");
    bench_support::Metric("fill_steady_allocations_per_frame", allocations, "count", "target<=0");
    benchmark::Shutdown();
    return sameRun ? 0 : 1;
}
