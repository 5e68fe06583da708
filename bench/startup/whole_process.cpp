/*
 * Runs one program as a child process with its standard streams on /dev/null, and measures it from
 * just before the spawn until it has been reaped. Wall time comes from the steady clock, CPU time
 * from the growth of the kernel's total for reaped children. That total is shared by the process,
 * so another child reaped meanwhile would be counted too.
 */
#include "bench/startup/whole_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstring>

extern char** environ;

namespace startup_bench {
namespace {

double CpuSecondsOfChildren() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    // User and system time are each split in two: 1 s and 250000 us give 1.25.
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

ProcessRun RunWholeProcess(const std::vector<std::string>& argv) {
    ProcessRun run;
    std::vector<char*> args;
    // The pointers borrow from argv's strings, which must outlive the spawn; argv needs at least
    // the program's path, as PATH is not searched.
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);

    // Children waited for before this one are in the count already; only this one's time is new.
    const double cpuBefore = CpuSecondsOfChildren();
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, args[0], &files, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    // posix_spawn returns its error number instead of setting errno.
    if (spawned != 0) {
        run.failure = "cannot start " + argv[0] + ": " + std::strerror(spawned);
        return run;
    }
    int status = 0;
    pid_t waited = 0;
    // A signal can interrupt the wait while the child still runs, so only EINTR retries.
    do {
        waited = waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpuSeconds = CpuSecondsOfChildren() - cpuBefore;
    if (waited != child) {
        run.failure = "lost track of " + argv[0] + ": " + std::strerror(errno);
    } else if (WIFSIGNALED(status)) {
        // The exit status means something only when no signal ended the child.
        run.failure = argv[0] + " was killed by signal " + std::to_string(WTERMSIG(status));
    } else if (WEXITSTATUS(status) != 0) {
        run.failure = argv[0] + " exited with " + std::to_string(WEXITSTATUS(status));
    } else {
        run.ok = true;
    }
    return run;
}

}  // namespace startup_bench
