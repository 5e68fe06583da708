#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/balance/child_process.h"

namespace tools::balance {

// Runs a list of commands as child processes, at most `jobs` at a time and in list order,
// and kills any that runs longer than the time limit.
class ProcessRunner {
public:
    using Finished = std::function<void(size_t index, const ProcessOutcome& outcome)>;
    using Tick = std::function<void()>;

    ProcessRunner(int jobs, double timeLimitSeconds);

    // Returns once every command started has ended. `finished` hears of each command as it
    // ends, in the order they end; `tick` is called at least every tenth of a second while
    // children run. Both may call StopStarting or Cancel.
    void Run(const std::vector<std::vector<std::string>>& commands, const Finished& finished, const Tick& tick = {});

    // Starts no further commands; those running go on to their end.
    void StopStarting() { stopStarting_ = true; }
    // Starts no further commands and kills those running.
    void Cancel() { stopStarting_ = cancelled_ = true; }

    double timeLimitSeconds() const { return timeLimitSeconds_; }

private:
    struct Running {
        size_t index;
        std::unique_ptr<ChildProcess> child;
    };
    void StartMore(const std::vector<std::vector<std::string>>& commands, size_t& next, const Finished& finished);
    int PollTimeoutMs() const;

    int jobs_;
    double timeLimitSeconds_;
    bool stopStarting_ = false;
    bool cancelled_ = false;
    std::vector<Running> running_;
};

}  // namespace tools::balance
