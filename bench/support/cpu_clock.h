#pragma once
#include <time.h>

namespace bench_support {

// Seconds of CPU this thread has used. The whole-game benchmarks time with it rather than the
// wall clock: on a machine shared with builds, a pinned benchmark still loses its core to
// other processes now and then, and that time is no cost of the code measured. Each reading
// is a system call (about half a microsecond): read it around stretches, not every step.
inline double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace bench_support
