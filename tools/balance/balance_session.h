#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/balance/balance_options.h"
#include "tools/balance/balance_table.h"
#include "tools/balance/child_process.h"
#include "tools/balance/progress_bar.h"

namespace tools::balance {

// What a finished chainfall process gave: a run record with its summary, or the reason it
// failed (a crash, a kill, a non-zero exit, a missing, malformed or mismatched summary, and,
// when told, a run that did not end).
RunRecord JudgeRun(int level, uint64_t seed, const std::string& policy, const ProcessOutcome& outcome,
                   double timeLimitSeconds, bool failUnfinished);

// One balance run: every level of the options over seeds 1..K, each run a chainfall process,
// `jobs` at a time, level after level. Progress, each level's time and each failure go to
// `log` as they happen.
class BalanceSession {
public:
    BalanceSession(BalanceOptions options, std::string chainfall, int jobs, std::FILE* log, bool logIsTerminal,
                   size_t logWidth);

    // Plays the runs; `interrupted` is asked often and stops the session when it says so.
    void Run(const std::function<bool()>& interrupted = {});

    // The argument vector of every run, in the order they are started.
    std::vector<std::vector<std::string>> Commands() const;
    std::vector<uint64_t> Seeds() const;

    const BalanceTable& table() const { return table_; }
    int jobs() const { return jobs_; }
    bool wasInterrupted() const { return interrupted_; }
    double totalSeconds() const { return totalSeconds_; }

private:
    struct Planned {
        int level;
        uint64_t seed;
    };
    void Finished(const Planned& run, const ProcessOutcome& outcome, double now);
    void ReportFailure(const RunRecord& record, double now);

    BalanceOptions options_;
    std::string chainfall_;
    int jobs_;
    std::FILE* log_;
    bool logIsTerminal_;
    size_t logWidth_;
    BalanceTable table_;
    std::vector<Planned> plan_;
    bool interrupted_ = false;
    bool stopAfterFailure_ = false;
    double totalSeconds_ = 0;
    // Per level: runs left, and the earliest start and latest end of its runs so far.
    std::map<int, int> left_;
    std::map<int, double> firstStart_;
    std::map<int, double> lastEnd_;
    ProgressBar* progress_ = nullptr;  // while Run runs
};

}  // namespace tools::balance
