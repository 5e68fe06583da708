/*
 * Collects the call stacks of heap allocations and prints the most frequent. Arm installs a static
 * hook that the allocation counter calls; having no object of its own, the hook finds the live one
 * through g_current and appends the stack to pending_. Disarm takes the hook off and either adds
 * the pending stacks to totals_ or drops them. Print sorts those totals by count.
 */
#include "bench/support/allocation_traces.h"

#include <execinfo.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "bench/support/alloc_counter.h"

namespace bench_support {
namespace {

AllocationTraces* g_current = nullptr;
// The hook drops two of these frames, so a kept stack holds at most ten.
constexpr int kDepth = 12;

}  // namespace

AllocationTraces::AllocationTraces() {
    g_current = this;
    // The first backtrace loads the unwinder, which allocates: done here, not while armed.
    void* frames[2];
    backtrace(frames, 2);
}

AllocationTraces::~AllocationTraces() {
    SetAllocationHook(nullptr);
    g_current = nullptr;
}

void AllocationTraces::Arm() {
    armed_ = true;
    SetAllocationHook(&AllocationTraces::Hook);
}

void AllocationTraces::Disarm(bool keep) {
    // Off before the totals are summed: the map allocates its nodes, and a hook still armed would
    // append to pending_ while the loop walks it.
    SetAllocationHook(nullptr);
    armed_ = false;
    if (keep)
        for (std::vector<void*>& stack : pending_) ++totals_[std::move(stack)];
    pending_.clear();
}

void AllocationTraces::Hook(std::size_t /*size*/) {
    if (!g_current || !g_current->armed_) return;
    void* frames[kDepth];
    const int depth = backtrace(frames, kDepth);
    // The first two frames are this hook and the counter.
    g_current->pending_.emplace_back(frames + std::min(depth, 2), frames + depth);
}

void AllocationTraces::Print(std::FILE* out, int top) const {
    std::vector<std::pair<int, const std::vector<void*>*>> order;
    int total = 0;
    for (const auto& [stack, count] : totals_) {
        // A pointer to the map's key spares copying the stack; it stays valid because totals_ does
        // not change during printing.
        order.push_back({count, &stack});
        total += count;
    }
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::fprintf(out, "%d allocations from %zu call stacks\n", total, order.size());
    for (int i = 0; i < top && i < static_cast<int>(order.size()); ++i) {
        const std::vector<void*>& stack = *order[static_cast<size_t>(i)].second;
        std::fprintf(out, "-- %d allocations:\n", order[static_cast<size_t>(i)].first);
        char** names = backtrace_symbols(stack.data(), static_cast<int>(stack.size()));
        for (size_t f = 0; f < stack.size(); ++f) std::fprintf(out, "   %s\n", names ? names[f] : "?");
        // The names and their array are one malloc'd block, so one free releases both. If the call
        // failed, names is null and free does nothing.
        std::free(names);
    }
}

}  // namespace bench_support
