// Time to cut a level outline into mask triangles, for the outline sizes a level can have.
// The level outline is the tallest shipped level's, densified to each size. Ends with METRIC
// lines: the time for a 1,000-point outline (the densest we ship) and how much
// longer each fourfold increase in points takes, both the worst over every outline kind and
// both entry points, taken from this same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "game/playfield/triangulator.h"

namespace {

using engine::Vector2;
using Outline = std::vector<Vector2>;

constexpr double kPi = 3.14159265358979323846;
const Vector2 kSpriteCentre{128.0f, 128.0f};   // where the mask places outline points
const int kSizes[] = {250, 1000, 4000};

// A spiky star: every other point is a reflex corner, the worst case for finding ears.
Outline StarOutline(int points) {
    Outline outline;
    for (int i = 0; i < points; ++i) {
        const double angle = 2.0 * kPi * i / points;
        const double r = (i % 2 == 0 ? 5.0 : 3.5) + 0.3 * std::sin(7.0 * angle);
        outline.push_back(Vector2{static_cast<float>(r * std::cos(angle)), static_cast<float>(r * std::sin(angle))} +
                          kSpriteCentre);
    }
    return outline;
}

// The corners of the tallest level we ship (the tall scrolling one), read from its layout.
const Outline& ShippedTallLevelCorners() {
    static const Outline tallestCorners = [] {
        Outline tallest;
        float tallestHeight = -1.0f;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(CHAINFALL_LEVEL_LAYOUTS_DIR, ec)) {
            std::ifstream in(entry.path());
            const nlohmann::json layout = nlohmann::json::parse(in, nullptr, false);
            if (!layout.is_object() || !layout.contains("fields")) continue;
            Outline corners;
            for (const auto& p : layout["fields"].value("outline", nlohmann::json::array()))
                corners.push_back({p.at(0).get<float>(), p.at(1).get<float>()});
            if (corners.size() < 3) continue;
            if (corners.front() == corners.back()) corners.pop_back();
            auto [low, high] = std::minmax_element(corners.begin(), corners.end(),
                                                   [](Vector2 a, Vector2 b) { return a.y < b.y; });
            if (high->y - low->y > tallestHeight) {
                tallestHeight = high->y - low->y;
                tallest = corners;
            }
        }
        return tallest;
    }();
    return tallestCorners;
}

// The tallest shipped level densified the way outlines are, to `points` points: each segment's
// start, then one point every step, stopping before the segment's end.
Outline LevelOutline(int points) {
    const Outline& corners = ShippedTallLevelCorners();
    if (corners.empty()) return {};
    float perimeter = 0.0f;
    for (size_t k = 0; k < corners.size(); ++k) perimeter += (corners[(k + 1) % corners.size()] - corners[k]).magnitude();
    const float step = perimeter / static_cast<float>(points);
    Outline outline;
    for (size_t k = 0; k < corners.size(); ++k) {
        const Vector2 prev = corners[k], cur = corners[(k + 1) % corners.size()];
        const float n = (cur - prev).magnitude() / step;
        for (int j = 0; static_cast<float>(j) < n; ++j)
            outline.push_back(prev + (cur - prev) / n * static_cast<float>(j) + kSpriteCentre);
    }
    return outline;
}

// `checked` times TryTriangulate (outline check plus cut, what the mask should call) instead
// of the plain Triangulate.
void Cut(benchmark::State& state, Outline (*make)(int), bool checked) {
    const Outline outline = make(static_cast<int>(state.range(0)));
    if (outline.empty()) {
        state.SkipWithError("no shipped level layout found under " CHAINFALL_LEVEL_LAYOUTS_DIR);
        return;
    }
    const auto check = game::Triangulator(outline).TryTriangulate();
    if (!check.ok()) {
        state.SkipWithError(check.error().reason.c_str());
        return;
    }
    for (auto _ : state) {
        game::Triangulator triangulator(outline);
        if (checked) {
            auto indices = triangulator.TryTriangulate();
            benchmark::DoNotOptimize(indices.value().data());
        } else {
            std::vector<int> indices = triangulator.Triangulate();
            benchmark::DoNotOptimize(indices.data());
        }
    }
    state.SetLabel(std::to_string(outline.size()) + " points");
}

void BM_StarOutline(benchmark::State& state) { Cut(state, StarOutline, false); }
void BM_LevelOutline(benchmark::State& state) { Cut(state, LevelOutline, false); }
void BM_StarOutlineChecked(benchmark::State& state) { Cut(state, StarOutline, true); }
void BM_LevelOutlineChecked(benchmark::State& state) { Cut(state, LevelOutline, true); }

BENCHMARK(BM_StarOutline)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelOutline)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StarOutlineChecked)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelOutlineChecked)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

double ToMilliseconds(double value, benchmark::TimeUnit unit) {
    switch (unit) {
        case benchmark::kNanosecond: return value / 1e6;
        case benchmark::kMicrosecond: return value / 1e3;
        case benchmark::kMillisecond: return value;
        case benchmark::kSecond: return value * 1e3;
    }
    return value;
}

// Prints as usual and keeps each benchmark's time per outline; with repetitions the median
// stands for the benchmark.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    explicit CollectingReporter(OutputOptions options) : ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median) continue;
            const int size = std::stoi(run.run_name.args);
            auto& slot = times[run.run_name.function_name][size];
            if (median || !slot.fromMedian) slot = {ToMilliseconds(run.GetAdjustedRealTime(), run.time_unit), median};
        }
    }

    struct Time {
        double ms = 0.0;
        bool fromMedian = false;
    };
    std::map<std::string, std::map<int, Time>> times;   // shape -> points -> time
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    CollectingReporter reporter(isatty(fileno(stdout)) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                       : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\ntime per outline (ms)\n%-20s", "outline");
    for (int size : kSizes) std::printf("%12d", size);
    std::printf("   growth per x4 points\n");
    double worst1000 = -1.0, worstGrowth = -1.0;
    bool complete = !reporter.times.empty();
    for (const auto& [shape, bySize] : reporter.times) {
        std::printf("%-20s", shape.c_str() + 3);
        for (int size : kSizes) {
            const auto found = bySize.find(size);
            if (found == bySize.end()) {
                std::printf("%12s", "-");
                complete = false;
            } else {
                std::printf("%12.4f", found->second.ms);
            }
        }
        std::printf("  ");
        for (size_t i = 0; i + 1 < std::size(kSizes); ++i) {
            const auto small = bySize.find(kSizes[i]), large = bySize.find(kSizes[i + 1]);
            if (small == bySize.end() || large == bySize.end() || small->second.ms <= 0.0) continue;
            const double growth = large->second.ms / small->second.ms;
            worstGrowth = std::max(worstGrowth, growth);
            std::printf(" %d->%d: %.2fx", kSizes[i], kSizes[i + 1], growth);
        }
        std::printf("\n");
        if (const auto found = bySize.find(1000); found != bySize.end()) worst1000 = std::max(worst1000, found->second.ms);
    }
    if (reporter.times.size() < 4) complete = false;
    if (!complete) {
        std::printf("\nnot every outline and size ran (filtered or failed): no METRIC lines\n");
        return 1;
    }
    std::printf("\nMETRIC triangulate_1000_ms %.3f ms target<=1\n", worst1000);
    std::printf("METRIC triangulate_growth_per_x4 %.2f x target<=20\n", worstGrowth);
    return 0;
}
