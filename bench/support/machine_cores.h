#pragma once
#include <sched.h>
#include <unistd.h>

#include <cstdio>

namespace bench_support {

// The machine's online cores, and how many of them this process may run on (fewer when it
// was pinned with taskset). Figures are printed with both: a ratio taken on a busy machine or
// across cores means something else than one taken on a quiet pinned core.
inline int MachineCores() { return static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)); }

inline int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return MachineCores();
    return CPU_COUNT(&set);
}

inline void PrintCores() {
    std::printf("machine: %d cores online, this process may run on %d of them\n", MachineCores(), UsableCores());
    std::printf("METRIC machine_cores %d count info\n", MachineCores());
}

}  // namespace bench_support
