#pragma once
#include <cstddef>

namespace engine {

// Size-class pools for the engine's many small, long-lived allocations (components, routine
// frames). Objects of one size sit next to each other, so per-frame loops over them walk
// memory in order instead of hopping across the heap. Main thread only.
class SmallObjectPool {
public:
    static constexpr std::size_t kMaxSize = 1024;
    static void* Allocate(std::size_t size);
    static void Free(void* p, std::size_t size) noexcept;
};

}  // namespace engine
