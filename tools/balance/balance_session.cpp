/*
 * Plans every pair of level and seed, has them played by child processes and turns each finished
 * process into a record in the table. The constructor fixes the plan, and Run passes the matching
 * argument vectors to a ProcessRunner. Its callback leads to Finished, which has JudgeRun decide
 * whether the outcome counts, updates the table and progress, and may ask for no further starts.
 * Run sets up the per-level counts and the progress pointer, so Finished only works while Run is
 * active.
 */
#include "tools/balance/balance_session.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

#include "tools/balance/process_runner.h"
#include "tools/balance/progress_bar.h"

namespace tools::balance {

namespace {

constexpr size_t kErrLinesKept = 12;

// What sanitizers print when they find something; with their options set to stop at the
// first report the exit status says it too, and this catches a report that did not stop.
bool HasSanitizerReport(const std::string& err) {
    // The undefined behaviour sanitizer has no "ERROR:" prefix; its reports carry "runtime error:"
    // instead.
    return err.find("ERROR: AddressSanitizer") != std::string::npos ||
           err.find("ERROR: LeakSanitizer") != std::string::npos || err.find("runtime error:") != std::string::npos;
}

}  // namespace

// The checks go from the process to its output to the content, and the first that fails names the
// reason. A failure before the summary is stored leaves it empty, and BalanceTable then counts the
// run as failed, not as played.
RunRecord JudgeRun(int level, uint64_t seed, const std::string& policy, const ProcessOutcome& outcome,
                   double timeLimitSeconds, bool failUnfinished) {
    RunRecord record;
    record.level = level;
    record.seed = seed;
    record.wallSeconds = outcome.wallSeconds;
    const auto fail = [&](std::string why) {
        record.failure = std::move(why);
        record.errLines = outcome.LastErrLines(kErrLinesKept);
        return record;
    };
    if (!outcome.ExitedCleanly()) return fail(outcome.Describe(timeLimitSeconds));
    if (HasSanitizerReport(outcome.errTail)) return fail("exited normally but a sanitizer reported an error");
    if (outcome.outCut) return fail("printed more than a summary on stdout (over 1 MiB)");

    const std::string origin = fmt::format("level {} seed {}", level, seed);
    auto summary = ParseRunSummary(outcome.out, origin);
    if (!summary.ok()) return fail("gave no valid summary: " + summary.error().ToString());
    if (summary->level != level || summary->seed != seed || summary->policy != policy)
        return fail(
            fmt::format("gave the summary of level {} seed {} policy \"{}\", not of the run asked for "
                        "(policy \"{}\")",
                        summary->level, summary->seed, summary->policy, policy));
    // Stored before the last check, so an unfinished run that is made a failure keeps its summary:
    // the table counts it in runs and unfinished, and Failures lists it too.
    record.summary = std::move(summary).value();
    if (failUnfinished && record.summary->result == RunResult::Unfinished)
        return fail(fmt::format("did not end: still unfinished after {} frames ({:.0f} s of play)",
                                record.summary->frames, record.summary->simulatedSeconds));
    return record;
}

BalanceSession::BalanceSession(BalanceOptions options, std::string chainfall, int jobs, std::FILE* log,
                               bool logIsTerminal, size_t logWidth)
    : options_(std::move(options)),
      chainfall_(std::move(chainfall)),
      jobs_(jobs),
      log_(log),
      logIsTerminal_(logIsTerminal),
      logWidth_(logWidth),
      table_(options_.levels) {
    // Levels 3 and 4 with two seeds are planned as 3/1, 3/2, 4/1, 4/2.
    for (int level : options_.levels)
        for (uint64_t seed : Seeds()) plan_.push_back({level, seed});
    // More at once than there are runs would only be reported, never used.
    jobs_ = std::clamp(jobs_, 1, std::max(1, static_cast<int>(plan_.size())));
}

std::vector<uint64_t> BalanceSession::Seeds() const {
    std::vector<uint64_t> seeds;
    for (int s = 1; s <= options_.seeds; ++s) seeds.push_back(static_cast<uint64_t>(s));
    return seeds;
}

std::vector<std::vector<std::string>> BalanceSession::Commands() const {
    std::vector<std::vector<std::string>> commands;
    // Keeps the order of plan_, because Run uses a finished command's index to find its plan
    // entry.
    for (const Planned& run : plan_) {
        std::vector<std::string> argv = {
            chainfall_, "--headless",   "--level",      std::to_string(run.level), "--seed", std::to_string(run.seed),
            "--bot",    "--bot-policy", options_.policy};
        if (options_.frames > 0) argv.insert(argv.end(), {"--frames", std::to_string(options_.frames)});
        commands.push_back(std::move(argv));
    }
    return commands;
}

void BalanceSession::Run(const std::function<bool()>& interrupted) {
    std::map<int, int> runsPerLevel;
    for (const Planned& run : plan_) ++runsPerLevel[run.level];
    left_ = runsPerLevel;
    ProgressBar progress(log_, logIsTerminal_, logWidth_, runsPerLevel);
    // Finished and ReportFailure use this pointer without a null check, so it is set before the
    // runner can call back.
    progress_ = &progress;

    const auto began = std::chrono::steady_clock::now();
    const auto elapsed = [began] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    };
    ProcessRunner runner(jobs_, options_.timeLimitSeconds);
    runner.Run(
        Commands(),
        [&](size_t index, const ProcessOutcome& outcome) {
            Finished(plan_[index], outcome, elapsed());
            if (stopAfterFailure_) runner.StopStarting();
        },
        [&] {
            progress.Refresh(elapsed());
            if (interrupted && interrupted()) {
                interrupted_ = true;
                runner.Cancel();
            }
        });
    totalSeconds_ = elapsed();
    progress.Finish();
    progress_ = nullptr;
}

void BalanceSession::Finished(const Planned& run, const ProcessOutcome& outcome, double now) {
    RunRecord record =
        JudgeRun(run.level, run.seed, options_.policy, outcome, options_.timeLimitSeconds, options_.failUnfinished);
    // JudgeRun gives a cancelled run a failure text as well, but an interruption is neither
    // printed as a failure nor a reason to set stopAfterFailure_.
    const bool cancelled = outcome.end == ProcessOutcome::End::Cancelled;
    if (record.failed() && !cancelled) {
        ReportFailure(record, now);
        if (!options_.keepGoing) stopAfterFailure_ = true;
    }
    // The start is worked back from the end: a run ending at 5.0 after 2.0 s began at 3.0, and one
    // ending at 5.5 after 4.0 s moves the level's start to 1.5. Without try_emplace, operator[]
    // would supply 0 and the minimum would stay there.
    firstStart_.try_emplace(run.level, now - outcome.wallSeconds);
    firstStart_[run.level] = std::min(firstStart_[run.level], now - outcome.wallSeconds);
    lastEnd_[run.level] = now;
    table_.Add(std::move(record));
    progress_->RunDone(run.level, now);

    // After an early stop a level may not get here, and its seconds then stay 0 in the stats.
    if (--left_[run.level] == 0) {
        const double seconds = lastEnd_[run.level] - firstStart_[run.level];
        table_.SetLevelSeconds(run.level, seconds);
        const auto stats = table_.Stats();
        const auto level =
            std::find_if(stats.begin(), stats.end(), [&](const LevelStats& s) { return s.level == run.level; });
        progress_->Print(
            fmt::format("level {}: {} runs in {:.1f} s, {} at once (one run {:.2f} s on average)", run.level,
                        level->runs + level->failed, seconds, jobs_, level->meanWallSeconds.value_or(0.0)),
            now);
    }
}

void BalanceSession::ReportFailure(const RunRecord& record, double now) {
    std::string text = fmt::format("FAILED level {} seed {}: {}", record.level, record.seed, record.failure);
    if (!record.errLines.empty()) text += "\n  last lines of its stderr:";
    for (const std::string& line : record.errLines) text += "\n    " + line;
    progress_->Print(text, now);
}

}  // namespace tools::balance
