#pragma once
#include <cstddef>

namespace engine {

// Size-class pools for the engine's many small, long-lived allocations (components, routine
// frames). Objects of one size sit next to each other, so per-frame loops over them walk
// memory in order instead of hopping across the heap. Main thread only.
//
// Under AddressSanitizer the pool tells ASan which bytes are live: freed slots and block space
// not yet handed out are poisoned, each slot is followed by a poisoned gap, and a freed slot
// waits in a quarantine before it is reused, so a stale pointer into a destroyed component is
// reported as use-after-poison instead of silently writing into its successor.
class SmallObjectPool {
public:
    static constexpr std::size_t kMaxSize = 1024;
    // Every slot starts on this boundary; a pooled type must not need more.
    static constexpr std::size_t kAlignment = 16;
    static void* Allocate(std::size_t size);
    static void Free(void* p, std::size_t size) noexcept;

    // Types with an alignment above the default operator new's take the aligned form of
    // operator new; the pool's slots must serve every type that does not.
    static_assert(__STDCPP_DEFAULT_NEW_ALIGNMENT__ <= kAlignment,
                  "SmallObjectPool::kAlignment must be at least the default new alignment, or pooled "
                  "types of ordinary alignment get misaligned slots");
};

// For a `static_assert(kNeverPooled<T>, ...)` in a template operator new that only an
// over-aligned type ever instantiates.
template <typename T>
inline constexpr bool kNeverPooled = false;

}  // namespace engine
