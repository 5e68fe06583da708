#include "engine/core/small_object_pool.h"

#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/address_sanitizer.h"

#if CHAINFALL_ADDRESS_SANITIZER
#include <sanitizer/common_interface_defs.h>

#include <cstdio>
#endif

namespace engine {
namespace {

constexpr std::size_t kGranule = SmallObjectPool::kAlignment;
constexpr std::size_t kClasses = SmallObjectPool::kMaxSize / kGranule;
constexpr std::size_t kBlockBytes = 64 * 1024;

// Slots sit at multiples of the granule from a malloc'd block start, so they are as aligned as
// the granule only if malloc is.
static_assert(alignof(std::max_align_t) >= kGranule, "malloc'd blocks are less aligned than a pool granule");

#if CHAINFALL_ADDRESS_SANITIZER
// A poisoned gap after each slot, so an overrun into the next object is reported.
constexpr std::size_t kRedzone = kGranule;
// How many freed slots wait before reuse. A slot handed out again at once would make a stale
// pointer write into a live object, which no sanitizer can tell from a legal access.
constexpr std::size_t kQuarantineSlots = 16 * 1024;
#else
constexpr std::size_t kRedzone = 0;
#endif

struct FreeNode {
    FreeNode* next;
};

struct SizeClass {
    FreeNode* free = nullptr;
    char* cursor = nullptr;
    char* end = nullptr;
};

#if CHAINFALL_ADDRESS_SANITIZER
// Freed slots, oldest first once the ring has wrapped.
struct Quarantine {
    struct Entry {
        void* slot;
        std::size_t sizeClass;
    };
    Entry entries[kQuarantineSlots] = {};
    std::size_t next = 0;
    std::size_t count = 0;
};
#endif

struct Pools {
    SizeClass classes[kClasses];
    std::vector<void*> blocks;  // kept for the life of the process
#if CHAINFALL_ADDRESS_SANITIZER
    Quarantine quarantine;
#endif
};

Pools& pools() {
    static Pools* p = new Pools();  // never destroyed: objects may be freed during static teardown
    return *p;
}

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

// Under ASan a free slot is poisoned whole; only its link word is opened while the list uses it.
FreeNode* PopFree(SizeClass& c) {
    FreeNode* n = c.free;
    address_sanitizer::Unpoison(n, sizeof(FreeNode));
    c.free = n->next;
    address_sanitizer::Poison(n, sizeof(FreeNode));
    return n;
}

void PushFree(SizeClass& c, void* p) {
    address_sanitizer::Unpoison(p, sizeof(FreeNode));
    auto* n = static_cast<FreeNode*>(p);
    n->next = c.free;
    c.free = n;
    address_sanitizer::Poison(p, sizeof(FreeNode));
}

#if CHAINFALL_ADDRESS_SANITIZER
[[noreturn]] void ReportDoubleFree(void* p, std::size_t size) {
    std::fprintf(stderr, "SmallObjectPool: freeing %p (%zu bytes), which is already free or was never handed out\n",
                 p, size);
    __sanitizer_print_stack_trace();
    std::abort();
}

// Poisons the slot and parks it; the slot parked longest ago goes back to its free list.
void ParkInQuarantine(void* p, std::size_t size) {
    if (address_sanitizer::IsPoisoned(p)) ReportDoubleFree(p, size);
    const std::size_t sizeClass = ClassOf(size);
    address_sanitizer::Poison(p, (sizeClass + 1) * kGranule);
    Quarantine& q = pools().quarantine;
    Quarantine::Entry& entry = q.entries[q.next];
    if (q.count == kQuarantineSlots)
        PushFree(pools().classes[entry.sizeClass], entry.slot);
    else
        ++q.count;
    entry = {p, sizeClass};
    q.next = (q.next + 1) % kQuarantineSlots;
}
#endif

}  // namespace

void* SmallObjectPool::Allocate(std::size_t size) {
    if (size == 0) size = 1;
    if (size > kMaxSize) return ::operator new(size);
    SizeClass& c = pools().classes[ClassOf(size)];
    if (c.free) {
        FreeNode* n = PopFree(c);
        address_sanitizer::Unpoison(n, size);
        return n;
    }
    const std::size_t slot = (ClassOf(size) + 1) * kGranule + kRedzone;
    // Compare sizes, not pointers: the first block starts from a null cursor.
    if (!c.cursor || static_cast<std::size_t>(c.end - c.cursor) < slot) {
        void* block = std::malloc(kBlockBytes);
        if (!block) throw std::bad_alloc();
        address_sanitizer::Poison(block, kBlockBytes);
        pools().blocks.push_back(block);
        c.cursor = static_cast<char*>(block);
        c.end = c.cursor + kBlockBytes;
    }
    void* p = c.cursor;
    c.cursor += slot;
    address_sanitizer::Unpoison(p, size);
    return p;
}

void SmallObjectPool::Free(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size == 0) size = 1;
    if (size > kMaxSize) {
        ::operator delete(p);
        return;
    }
#if CHAINFALL_ADDRESS_SANITIZER
    ParkInQuarantine(p, size);
#else
    PushFree(pools().classes[ClassOf(size)], p);
#endif
}

}  // namespace engine
