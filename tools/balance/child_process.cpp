/*
 * Starts one program with posix_spawn, collects its output through non-blocking pipes and records
 * how it ended. After Start the owner polls the descriptors, calls ReadAvailable and asks
 * CheckEnded, or ends the child with Kill. Both ways of reaping go through Finish, which fills the
 * outcome and drains the pipes. A pid_ above 0 means there is a child still to be reaped, and a
 * descriptor of -1 means closed; the other methods rely on both.
 */
#include "tools/balance/child_process.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace tools::balance {

namespace {

// A pipe whose ends close on exec, so one child never holds another's pipe open.
bool MakePipe(int ends[2]) { return ::pipe2(ends, O_CLOEXEC) == 0; }

// Resetting to -1 makes a second close harmless, which the cleanup paths count on.
void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// A signal handler in this process can interrupt waitpid, which says nothing about the child, so
// the call is repeated. With WNOHANG a result of 0 means it still runs.
pid_t WaitFor(pid_t pid, int& status, int flags) {
    pid_t waited = 0;
    do {
        waited = ::waitpid(pid, &status, flags);
    } while (waited < 0 && errno == EINTR);
    return waited;
}

}  // namespace

std::string ProcessOutcome::Describe(double timeLimitSeconds) const {
    switch (end) {
        case End::Exited:
            return exitCode == 0 ? "exited normally" : fmt::format("exited with status {}", exitCode);
        case End::Signalled:
            // Signal 0 is the mark set by CheckEnded or Finish when the real cause is unknown.
            if (signal == 0) return "ended in a way waitpid could not tell";
            return fmt::format("was killed by signal {} ({})", signal, ::strsignal(signal));
        case End::TimedOut:
            return fmt::format("did not end within {:g} s and was killed", timeLimitSeconds);
        case End::Cancelled:
            return "was stopped when the balance run was interrupted";
        case End::NotStarted:
            return "could not be started: " + startError;
    }
    return "ended in an unknown way";
}

// Walks back from the end and puts each line in front, so the result reads in printed order. For
// "a\n\nb\n" and a count of 2 it skips the empty piece after the last newline, takes "b", skips
// the blank line and takes "a".
std::vector<std::string> ProcessOutcome::LastErrLines(size_t count) const {
    std::vector<std::string> lines;
    size_t stop = errTail.size();
    while (stop > 0 && lines.size() < count) {
        const size_t newline = errTail.rfind('\n', stop - 1);
        const size_t from = newline == std::string::npos ? 0 : newline + 1;
        std::string line = errTail.substr(from, stop - from);
        if (line.find_first_not_of(" \t\r") != std::string::npos) lines.insert(lines.begin(), std::move(line));
        if (newline == std::string::npos) break;
        stop = newline;
    }
    return lines;
}

ChildProcess::ChildProcess(std::vector<std::string> argv) : argv_(std::move(argv)) {}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) Kill(ProcessOutcome::End::Cancelled);
    ClosePipes();
}

bool ChildProcess::Start() {
    if (argv_.empty()) {
        outcome_.startError = "no program given";
        return false;
    }
    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    if (!MakePipe(out) || !MakePipe(err)) {
        // errno is read before the closes below, which could overwrite it. The outcome's end is
        // still NotStarted, its default.
        outcome_.startError = fmt::format("cannot make a pipe: {}", std::strerror(errno));
        CloseFd(out[0]), CloseFd(out[1]), CloseFd(err[0]), CloseFd(err[1]);
        return false;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The copies made by dup2 do not close on exec, so the child keeps 1 and 2 while the original
    // pipe ends vanish.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group numbered like the child's pid, which is what lets Kill address
    // -pid_. It also keeps a Ctrl-C at the terminal from reaching the child directly.
    posix_spawnattr_setpgroup(&attributes, 0);

    std::vector<char*> args;
    for (std::string& a : argv_) args.push_back(a.data());
    // posix_spawn finds the end of the arguments by this null pointer.
    args.push_back(nullptr);
    started_ = Clock::now();
    const int spawned = ::posix_spawn(&pid_, argv_[0].c_str(), &actions, &attributes, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // While this process held a write end, reading would not come to an end of file after the
    // child is gone.
    CloseFd(out[1]);
    CloseFd(err[1]);
    outFd_ = out[0];
    errFd_ = err[0];
    // posix_spawn returns the error number itself. pid_ has no defined value after a failure, so
    // it is reset before anything can signal it.
    if (spawned != 0) {
        pid_ = -1;
        outcome_.startError = fmt::format("{}: {}", argv_[0], std::strerror(spawned));
        ClosePipes();
        return false;
    }
    ::fcntl(outFd_, F_SETFL, O_NONBLOCK);
    ::fcntl(errFd_, F_SETFL, O_NONBLOCK);
    // Readable once the child ends, so its end wakes the poll even when it has closed its
    // pipes or left them to a process of its own. Without it the caller's short poll
    // timeout still notices the end, a little later.
    pidFd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    return true;
}

void ChildProcess::AddPollFds(std::vector<pollfd>& fds) const {
    for (int fd : {outFd_, errFd_, pidFd_})
        if (fd >= 0) fds.push_back({.fd = fd, .events = POLLIN, .revents = 0});
}

void ChildProcess::ReadAvailable() {
    // 16 reads of 64 KiB allow at most 1 MiB from each pipe per call.
    constexpr int kReadsPerCall = 16;
    ReadPipe(outFd_, true, kReadsPerCall);
    ReadPipe(errFd_, false, kReadsPerCall);
}

// Reads up to `reads` times; closes the pipe at its end. False when it stopped with data left.
bool ChildProcess::ReadPipe(int& fd, bool isOut, int reads) {
    char buffer[64 * 1024];
    for (int i = 0; fd >= 0 && i < reads; ++i) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        // A read of 0 bytes is the end of the pipe; any other error is treated the same way.
        if (got <= 0) {
            CloseFd(fd);
            return true;
        }
        const size_t size = static_cast<size_t>(got);
        if (isOut) {
            // With 1,048,000 bytes held, room is 576: a read of 1,000 keeps 576 and sets outCut.
            // Later output is still read and dropped, so the child does not block on a full pipe.
            const size_t room = kMostOutput - std::min(kMostOutput, outcome_.out.size());
            outcome_.out.append(buffer, std::min(room, size));
            if (size > room) outcome_.outCut = true;
        } else {
            outcome_.errTail.append(buffer, size);
            // Trimmed in batches, so a long stderr costs linear time.
            if (outcome_.errTail.size() > 2 * kErrTailBytes)
                outcome_.errTail.erase(0, outcome_.errTail.size() - kErrTailBytes);
        }
    }
    return fd < 0;
}

bool ChildProcess::CheckEnded() {
    if (pid_ <= 0) return true;
    int status = 0;
    const pid_t waited = WaitFor(pid_, status, WNOHANG);
    if (waited == 0) return false;
    if (waited < 0) {
        // Not ours to wait for any more (it cannot be reaped twice): count it as lost.
        outcome_.end = ProcessOutcome::End::Signalled;
        outcome_.signal = 0;
        pid_ = -1;
        ClosePipes();
        return true;
    }
    Finish(status);
    return true;
}

void ChildProcess::Kill(ProcessOutcome::End why) {
    // Leaves the outcome of a child that has already been reaped as it is.
    if (pid_ <= 0) return;
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
    int status = 0;
    WaitFor(pid_, status, 0);
    Finish(status);
    // Set after Finish, which would otherwise overwrite the reason with Signalled.
    outcome_.end = why;
}

void ChildProcess::Finish(int status) {
    outcome_.wallSeconds = SecondsRunning(Clock::now());
    if (WIFEXITED(status)) {
        outcome_.end = ProcessOutcome::End::Exited;
        outcome_.exitCode = WEXITSTATUS(status);
    } else {
        outcome_.end = ProcessOutcome::End::Signalled;
        outcome_.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    // Once reaped, the pid may be given to another process, so it must not be signalled again.
    pid_ = -1;
    // What the child wrote before it ended is in the pipes still; a grandchild holding them
    // open is not waited for.
    for (int round = 0; round < 16 && (outFd_ >= 0 || errFd_ >= 0); ++round) {
        // At most 16 rounds of 64 reads of 64 KiB, or 64 MiB a pipe, so a grandchild that keeps
        // writing cannot hold this up forever.
        const bool outDone = ReadPipe(outFd_, true, 64);
        const bool errDone = ReadPipe(errFd_, false, 64);
        if (outDone && errDone) break;
    }
    ClosePipes();
}

void ChildProcess::ClosePipes() {
    CloseFd(outFd_);
    CloseFd(errFd_);
    CloseFd(pidFd_);
}

double ChildProcess::SecondsRunning(Clock::time_point now) const {
    return std::chrono::duration<double>(now - started_).count();
}

}  // namespace tools::balance
