#pragma once
#include <atomic>
#include <cstddef>

namespace bench_support {

// Counts every global operator new in the process. A benchmark includes alloc_counter.cpp
// once and reads the count around the code it measures.
std::size_t AllocationCount();

}  // namespace bench_support
