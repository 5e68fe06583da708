#pragma once
#include <atomic>
#include <cstddef>

namespace bench_support {

// Counts every global operator new in the process. A benchmark includes alloc_counter.cpp
// once and reads the count around the code it measures.
std::size_t AllocationCount();

// Called with the size of every counted allocation while set (nullptr: none), to find where
// allocations come from. The hook may allocate: those allocations are counted, not hooked.
using AllocationHook = void (*)(std::size_t size);
void SetAllocationHook(AllocationHook hook);
AllocationHook CurrentAllocationHook();

// The heap allocations one call of `step` makes, on average over `calls` calls; warm up first
// so only the steady state is counted. A fraction shows allocations that happen now and then.
template <typename Step>
double AllocationsPerCall(int calls, Step step) {
    const std::size_t before = AllocationCount();
    for (int i = 0; i < calls; ++i) step();
    return static_cast<double>(AllocationCount() - before) / static_cast<double>(calls);
}

}  // namespace bench_support
