/*
 * Drives a batch of child processes from one thread. Each round fills the free slots, waits in
 * poll for output or a deadline, then drains, checks and, where needed, kills the running
 * children. The place in the list is Run's local `next`, which StartMore advances, while the stop
 * and cancel flags are members that a callback may set in the middle of a round.
 */
#include "tools/balance/process_runner.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>

namespace tools::balance {

namespace {
constexpr int kMostWaitMs = 100;
}

ProcessRunner::ProcessRunner(int jobs, double timeLimitSeconds)
    : jobs_(std::max(1, jobs)), timeLimitSeconds_(timeLimitSeconds) {}

void ProcessRunner::Run(const std::vector<std::vector<std::string>>& commands, const Finished& finished,
                        const Tick& tick) {
    size_t next = 0;
    while (true) {
        StartMore(commands, next, finished);
        // Nothing runs after StartMore only when the list is used up or starting was stopped, so
        // this is the one way out.
        if (running_.empty()) break;

        std::vector<pollfd> fds;
        for (const Running& r : running_) r.child->AddPollFds(fds);
        // EINTR (a signal such as the interrupt) only shortens the wait.
        ::poll(fds.data(), fds.size(), PollTimeoutMs());

        const auto now = ChildProcess::Clock::now();
        for (size_t i = 0; i < running_.size();) {
            ChildProcess& child = *running_[i].child;
            child.ReadAvailable();
            // Asked before the time limit, so a child that has just ended by itself keeps its own
            // outcome even when it is over the limit.
            bool ended = child.CheckEnded();
            if (!ended && (cancelled_ || child.SecondsRunning(now) > timeLimitSeconds_)) {
                child.Kill(cancelled_ ? ProcessOutcome::End::Cancelled : ProcessOutcome::End::TimedOut);
                ended = true;
            }
            if (!ended) {
                ++i;
                continue;
            }
            // Taken out of the list before the callback hears of it. `i` stays put, since the next
            // child has moved into this place.
            Running done = std::move(running_[i]);
            running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
            finished(done.index, done.child->outcome());
        }
        if (tick) tick();
    }
}

void ProcessRunner::StartMore(const std::vector<std::vector<std::string>>& commands, size_t& next,
                              const Finished& finished) {
    while (!stopStarting_ && next < commands.size() && running_.size() < static_cast<size_t>(jobs_)) {
        const size_t index = next++;
        auto child = std::make_unique<ChildProcess>(commands[index]);
        // A command that fails to start takes no slot: it is reported at once and the loop tries
        // the next one.
        if (child->Start())
            running_.push_back({index, std::move(child)});
        else
            finished(index, child->outcome());
    }
}

// Until the nearest time limit, and never long, since a child whose pipes are closed wakes
// no poll when it ends.
int ProcessRunner::PollTimeoutMs() const {
    const auto now = ChildProcess::Clock::now();
    double soonest = kMostWaitMs / 1000.0;
    for (const Running& r : running_) soonest = std::min(soonest, timeLimitSeconds_ - r.child->SecondsRunning(now));
    // Rounded up, so that 0.4 ms left waits 1 ms instead of spinning on 0. A child already over
    // its limit gives a negative number, which becomes 0.
    return std::clamp(static_cast<int>(std::ceil(soonest * 1000.0)), 0, kMostWaitMs);
}

}  // namespace tools::balance
