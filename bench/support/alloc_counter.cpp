/*
 * Replaces the global operator new and delete with versions on malloc and free, so a program
 * linked with this counts its allocations. The plain and nothrow forms of new go through Count,
 * which raises the counter and then passes the size to the hook, if one is set. The array forms
 * forward to them, so one request counts once. The deletes leave the count alone.
 */
#include "bench/support/alloc_counter.h"

#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> g_allocations{0};
std::atomic<bench_support::AllocationHook> g_hook{nullptr};
thread_local bool t_inHook = false;

void Count(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const bench_support::AllocationHook hook = g_hook.load(std::memory_order_relaxed);
    if (!hook || t_inHook) return;
    // An allocation made by the hook comes back into Count on the same thread; the flag lets it be
    // counted and return instead of recursing without end.
    t_inHook = true;
    hook(size);
    t_inHook = false;
}
}  // namespace

namespace bench_support {
std::size_t AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }
void SetAllocationHook(AllocationHook hook) { g_hook.store(hook, std::memory_order_relaxed); }
AllocationHook CurrentAllocationHook() { return g_hook.load(std::memory_order_relaxed); }
}  // namespace bench_support

void* operator new(std::size_t size) {
    Count(size);
    // malloc(0) may return null, which would look like running out of memory, so a zero-size
    // request asks for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    Count(size);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
