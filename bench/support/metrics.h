#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench_support {

// Keeps each benchmark's mean real time per iteration (in nanoseconds) so a main() can print
// ratios between benchmarks of the same run as METRIC lines.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    CollectingReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            nanos[run.benchmark_name()] = run.GetAdjustedRealTime() *
                                          (run.time_unit == benchmark::kMillisecond   ? 1e6
                                           : run.time_unit == benchmark::kMicrosecond ? 1e3
                                                                                      : 1.0);
        }
    }
    double Get(const std::string& name) const {
        auto it = nanos.find(name);
        return it == nanos.end() ? 0.0 : it->second;
    }
    std::map<std::string, double> nanos;
};

// benchmark::Initialize with colour off, so METRIC lines start clean for grep.
inline void Initialize(int* argc, char** argv) {
    static std::vector<char*> args;
    static char noColor[] = "--benchmark_color=false";
    args.assign(argv, argv + *argc);
    args.insert(args.begin() + 1, noColor);
    *argc = static_cast<int>(args.size());
    benchmark::Initialize(argc, args.data());
}

inline void Metric(const char* name, double value, const char* unit, const char* target) {
    std::printf("METRIC %s %.3f %s %s\n", name, value, unit, target);
}

}  // namespace bench_support
