// The game's start as a player's headless run has it: the whole chainfall process, from
// posix_spawn to its exit, for `--headless --level 1 --frames 1 --data-dir <fresh folder>` —
// loading the executable and its libraries, the content, level 1's scene, one frame drawn
// and the way out. The baseline is the whole process of a small program built beside it that
// only makes SDL's software renderer as the headless platform does and decodes one PNG of
// the generated content: what any SDL program that shows a picture pays to start. Runs of
// both are interleaved in random order and their medians compared.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/startup/whole_process.h"
#include "bench/support/machine_cores.h"
#include "bench/support/metrics.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Starts timed of each program.
constexpr int kStarts = 21;

struct Programs {
    std::string game;      // chainfall
    std::string baseline;  // startup_baseline
    std::string image;     // the PNG the baseline decodes
};

// Both programs are built beside this benchmark.
Programs FindPrograms() {
    const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
    return {(bin / "chainfall").string(), (bin / "startup_baseline").string(), CHAINFALL_STARTUP_IMAGE};
}

std::vector<std::string> GameArguments(const Programs& programs, const fs::path& dataDir) {
    return {programs.game, "--headless", "--level", "1", "--frames", "1", "--data-dir", dataDir.string()};
}

struct Samples {
    std::vector<double> wall;
    std::vector<double> cpu;
    bool failed = false;
};

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void Record(benchmark::State& state, Samples& samples, const startup_bench::ProcessRun& run) {
    if (!run.ok) {
        samples.failed = true;
        state.SkipWithError(run.failure.c_str());
        std::fprintf(stderr, "%s\n", run.failure.c_str());
        return;
    }
    samples.wall.push_back(run.wallSeconds);
    samples.cpu.push_back(run.cpuSeconds);
    state.SetIterationTime(run.wallSeconds);
}

// One untimed run of the game that saves its frame: the timed runs draw the same frame, so a
// start that failed to draw would show here rather than pass as a quick one.
bool GameDrawsItsFirstFrame(const Programs& programs) {
    testing_support::TempDir dataDir("startup-check");
    std::vector<std::string> args = GameArguments(programs, dataDir.path());
    const fs::path picture = dataDir / "first-frame.png";
    args.insert(args.end(), {"--screenshot", picture.string()});
    const startup_bench::ProcessRun run = startup_bench::RunWholeProcess(args);
    std::error_code ec;
    if (run.ok && fs::file_size(picture, ec) > 0 && !ec) return true;
    std::fprintf(stderr, "the game did not save its first frame of level 1: %s\n",
                 run.ok ? "no picture was written" : run.failure.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Process starts are long and few: more repetitions than the default, unless asked.
    std::vector<char*> args(argv, argv + argc);
    static char starts[] = "--benchmark_repetitions=21";
    args.insert(args.begin() + 1, starts);
    int count = static_cast<int>(args.size());
    bench_support::Initialize(&count, args.data());

    const Programs programs = FindPrograms();
    if (!GameDrawsItsFirstFrame(programs)) return 1;
    Samples game, baseline;
    benchmark::RegisterBenchmark("BM_GameToFirstFrame",
                                 [&](benchmark::State& state) {
                                     for (auto _ : state) {
                                         testing_support::TempDir dataDir("startup");
                                         Record(state, game,
                                                startup_bench::RunWholeProcess(GameArguments(programs, dataDir.path())));
                                     }
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RegisterBenchmark("BM_SdlRendererAndOnePng",
                                 [&](benchmark::State& state) {
                                     for (auto _ : state)
                                         Record(state, baseline,
                                                startup_bench::RunWholeProcess({programs.baseline, programs.image}));
                                 })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    benchmark::RunSpecifiedBenchmarks();
    if (game.failed || baseline.failed || game.wall.empty() || baseline.wall.empty()) return 1;

    const double gameMs = Median(game.wall) * 1e3, baselineMs = Median(baseline.wall) * 1e3;
    std::printf("%zu starts of each, interleaved; medians: game %.1f ms wall (%.1f ms CPU), baseline %.1f ms wall (%.1f ms CPU)\n",
                game.wall.size(), gameMs, Median(game.cpu) * 1e3, baselineMs, Median(baseline.cpu) * 1e3);
    std::printf("game: %s --headless --level 1 --frames 1 --data-dir <fresh folder>\nbaseline: %s %s\n",
                programs.game.c_str(), programs.baseline.c_str(), programs.image.c_str());
    bench_support::PrintCores();
    bench_support::Metric("startup_game_cpu_ms", Median(game.cpu) * 1e3, "ms", "info");
    bench_support::Metric("startup_baseline_ms", baselineMs, "ms", "info");
    bench_support::Metric("startup_ratio", gameMs / baselineMs, "x", "target<=3");
    bench_support::Metric("startup_ms", gameMs, "ms", "target<150");
    benchmark::Shutdown();
    return 0;
}
