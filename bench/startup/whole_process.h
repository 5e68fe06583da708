#pragma once
#include <string>
#include <vector>

namespace startup_bench {

// What one process run cost, from just before posix_spawn to the return of waitpid.
struct ProcessRun {
    bool ok = false;           // started and exited with status 0
    double wallSeconds = 0.0;  // start to exit, as the parent saw it
    double cpuSeconds = 0.0;   // user + system time of the child
    std::string failure;       // why not, when !ok
};

// Runs `argv` (argv[0] a path) to its end with stdin, stdout and stderr on /dev/null.
ProcessRun RunWholeProcess(const std::vector<std::string>& argv);

}  // namespace startup_bench
