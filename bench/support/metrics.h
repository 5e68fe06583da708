#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench_support {

// Keeps each benchmark's real time per iteration (in nanoseconds), one figure per repetition,
// so a main() can print ratios of medians between benchmarks of the same run as METRIC lines.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    CollectingReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            nanos[run.benchmark_name()].push_back(run.GetAdjustedRealTime() *
                                          (run.time_unit == benchmark::kMillisecond   ? 1e6
                                           : run.time_unit == benchmark::kMicrosecond ? 1e3
                                                                                      : 1.0));
        }
    }
    // The median over repetitions (0 when the benchmark did not run).
    double Get(const std::string& name) const {
        auto it = nanos.find(name);
        if (it == nanos.end() || it->second.empty()) return 0.0;
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    std::map<std::string, std::vector<double>> nanos;
};

// benchmark::Initialize with colour off, so METRIC lines start clean for grep, and several
// repetitions so the ratios are medians on a noisy machine (a later --benchmark_repetitions
// on the command line wins). Repetitions of the benchmarks in a ratio are interleaved, so a
// burst of load from elsewhere slows both sides instead of only the one running then.
inline void Initialize(int* argc, char** argv) {
    static std::vector<char*> args;
    static char noColor[] = "--benchmark_color=false";
    static char repetitions[] = "--benchmark_repetitions=7";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.assign(argv, argv + *argc);
    args.insert(args.begin() + 1, noColor);
    args.insert(args.begin() + 2, repetitions);
    args.insert(args.begin() + 3, interleave);
    *argc = static_cast<int>(args.size());
    benchmark::Initialize(argc, args.data());
}

inline void Metric(const char* name, double value, const char* unit, const char* target) {
    std::printf("METRIC %s %.3f %s %s\n", name, value, unit, target);
}

}  // namespace bench_support
