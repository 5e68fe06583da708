#pragma once
#include <cstdio>
#include <map>
#include <vector>

namespace bench_support {

// Where a benchmark's counted allocations come from: while armed, every allocation's call
// stack is kept (through the allocation hook of alloc_counter.h), and the stacks of the
// stretches that counted are summed. One at a time per process. For reading, the benchmark
// is linked with its symbols exported (ENABLE_EXPORTS), so the stacks show function names.
class AllocationTraces {
public:
    AllocationTraces();
    ~AllocationTraces();
    AllocationTraces(const AllocationTraces&) = delete;
    AllocationTraces& operator=(const AllocationTraces&) = delete;

    // Starts keeping stacks.
    void Arm();
    // Stops; the stacks since Arm join the totals (keep) or are forgotten.
    void Disarm(bool keep);
    // The `top` most frequent stacks, most frequent first.
    void Print(std::FILE* out, int top) const;

private:
    static void Hook(std::size_t size);

    bool armed_ = false;
    std::vector<std::vector<void*>> pending_;
    std::map<std::vector<void*>, int> totals_;
};

}  // namespace bench_support
