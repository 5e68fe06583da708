#pragma once
#include <poll.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace tools::balance {

// How a child process ended and what it printed.
struct ProcessOutcome {
    enum class End { Exited, Signalled, TimedOut, Cancelled, NotStarted };

    End end = End::NotStarted;
    int exitCode = -1;       // with Exited
    int signal = 0;          // with Signalled
    std::string out;         // stdout, whole up to ChildProcess::kMostOutput bytes
    bool outCut = false;     // stdout went past that and the rest was dropped
    std::string errTail;     // the last ChildProcess::kErrTailBytes of stderr at most
    double wallSeconds = 0;  // from the start to the end (or the kill)
    std::string startError;  // with NotStarted

    bool ExitedCleanly() const { return end == End::Exited && exitCode == 0; }
    // "exited with status 3", "was killed by signal 11 (Segmentation fault)", ...
    std::string Describe(double timeLimitSeconds) const;
    // The last `count` lines of stderr, blank lines left out.
    std::vector<std::string> LastErrLines(size_t count) const;
};

// One program run from an argument vector, with no shell and no PATH search: stdin reads
// /dev/null, stdout and stderr go into pipes this process reads without blocking. The child
// leads a process group of its own, so a kill also ends whatever it started.
class ChildProcess {
public:
    static constexpr size_t kMostOutput = size_t{1} << 20;
    static constexpr size_t kErrTailBytes = size_t{16} << 10;
    using Clock = std::chrono::steady_clock;

    explicit ChildProcess(std::vector<std::string> argv);
    // A child still running is killed and reaped: none outlives its owner.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts argv[0]; false when it could not be (the outcome says why).
    bool Start();
    // The pipes still open and the child's process descriptor, for poll().
    void AddPollFds(std::vector<pollfd>& fds) const;
    // Takes what the pipes hold now, a bounded amount per call so that a child printing
    // without pause cannot keep the caller from its other children.
    void ReadAvailable();
    // Whether the child has ended; once it has, it is reaped and its pipes are drained and closed.
    bool CheckEnded();
    // Kills the child's process group and reaps it, recording why.
    void Kill(ProcessOutcome::End why);

    double SecondsRunning(Clock::time_point now) const;
    const ProcessOutcome& outcome() const { return outcome_; }

private:
    void Finish(int status);
    void ClosePipes();
    bool ReadPipe(int& fd, bool isOut, int reads);

    std::vector<std::string> argv_;
    pid_t pid_ = -1;
    int outFd_ = -1;
    int errFd_ = -1;
    int pidFd_ = -1;  // -1 where the system has no process descriptors
    Clock::time_point started_{};
    ProcessOutcome outcome_;
};

}  // namespace tools::balance
