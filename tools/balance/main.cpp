// balance [options]: plays every level over many seeds with chainfall's bot, one headless
// chainfall process a run, and writes balance.md and balance.json (see --help).
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tools/balance/balance_options.h"
#include "tools/balance/balance_report.h"
#include "tools/balance/balance_session.h"
#include "tools/balance/progress_bar.h"

namespace {

// Holds the number of the last signal caught, 0 for none. volatile sig_atomic_t is the type a
// handler may write while the main program reads it.
volatile std::sig_atomic_t interruptSignal = 0;

void OnInterrupt(int signal) { interruptSignal = signal; }

// The cores this process may run on (taskset and cgroups narrow them).
int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // Falls back to the count of online cores, which ignores affinity, when the mask cannot be
    // read.
    if (::sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<int>(online) : 1;
}

// stderr is measured because the progress goes there; 100 columns stand in when it is no terminal.
size_t TerminalWidth() {
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 100;
}

// The chainfall built beside this tool, named from the current folder when it lies below it,
// so a report made in the repository does not carry the path of one checkout.
std::string ChainfallBesideTool() {
    std::error_code error;
    // The link names the running binary itself, whatever argv[0] or the current folder is.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "chainfall";
    const std::filesystem::path beside = self.parent_path() / "chainfall";
    // From /repo, a tool in /repo/build gives "build/chainfall". From /repo/docs the result would
    // start with "..", so the full path is used.
    const std::filesystem::path near = std::filesystem::proximate(beside, error);
    return !error && !near.empty() && *near.begin() != ".." ? near.string() : beside.string();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tools::balance;
    // The whole command is kept for the report; the parser gets it without the program name.
    const std::vector<std::string> command(argv, argv + argc);
    std::string error;
    const auto options = ParseBalanceOptions({command.begin() + 1, command.end()}, error);
    if (!options) {
        std::fprintf(stderr, "balance: %s\n%s", error.c_str(), BalanceUsageText().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(BalanceUsageText().c_str(), stdout);
        return 0;
    }
    const std::string chainfall = options->chainfall.empty() ? ChainfallBesideTool() : options->chainfall;
    // Checked once up front, so a missing binary gives one message instead of a failed run.
    if (::access(chainfall.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "balance: cannot run %s: %s (build chainfall or give --chainfall PATH)\n",
                     chainfall.c_str(), std::strerror(errno));
        return 2;
    }
    const int cores = UsableCores();
    // Without a positive job count, one run per usable core. The session may lower this to the
    // number of runs, so later lines ask session.jobs().
    const int jobs = options->jobs > 0 ? options->jobs : cores;

    struct sigaction action {};
    // The handler only sets the flag. Run sees it through the function passed below and cancels
    // the children, which sit in process groups of their own and do not get the terminal's signal.
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);

    BalanceSession session(*options, chainfall, jobs, stderr, ::isatty(STDERR_FILENO) != 0, TerminalWidth());
    std::fprintf(stderr, "balance: %zu levels x %d seeds, %s bot, %d runs at once on %d cores, with %s\n",
                 options->levels.size(), options->seeds, options->policy.c_str(), session.jobs(), cores,
                 chainfall.c_str());
    session.Run([] { return interruptSignal != 0; });
    if (session.wasInterrupted()) {
        std::fprintf(stderr, "balance: interrupted; the runs under way were stopped and no report was written\n");
        // The shell convention for an end by signal: SIGINT, number 2, gives 130.
        return 128 + interruptSignal;
    }

    const BalanceTable& table = session.table();
    // Points into the session's table, which stays unchanged from here on.
    const auto failures = table.Failures();
    std::fprintf(stderr, "balance: %zu runs in %.1f s (%s), %d at once\n", table.records().size(),
                 session.totalSeconds(), FormatDuration(session.totalSeconds()).c_str(), session.jobs());
    if (!failures.empty()) {
        std::fprintf(stderr, "balance: %zu runs failed:\n", failures.size());
        for (const RunRecord* r : failures)
            std::fprintf(stderr, "  level %d seed %llu: %s\n", r->level, static_cast<unsigned long long>(r->seed),
                         r->failure.c_str());
        // Without --keep-going the first failure stopped new runs, so the table may lack runs and
        // is not written.
        if (!options->keepGoing) {
            std::fprintf(stderr, "balance: no report written (--keep-going plays every run and writes it)\n");
            return 1;
        }
    }

    const ReportContext context{command,        chainfall, options->policy,       session.Seeds(),
                                session.jobs(), cores,     session.totalSeconds()};
    const auto written = WriteBalanceReport(options->outDir, table, context);
    if (!written.ok()) {
        std::fprintf(stderr, "balance: %s\n", written.error().ToString().c_str());
        return 1;
    }
    // The table is all that goes to stdout here; progress and messages use stderr, so the output
    // can be redirected cleanly.
    std::fputs(BalanceMarkdown(table, context).c_str(), stdout);
    const std::filesystem::path out(options->outDir);
    std::fprintf(stderr, "balance: wrote %s and %s\n", (out / "balance.md").c_str(), (out / "balance.json").c_str());
    // With --keep-going the report is written, yet the status is still 1 if a run failed, so a
    // script can notice.
    return failures.empty() ? 0 : 1;
}
