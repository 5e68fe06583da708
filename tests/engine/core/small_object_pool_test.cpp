/*
 * Tests the pool through Allocate and Free, mainly by filling memory with marks and checking that
 * the marks survive. The first test mixes fresh and reused slots for sizes on both sides of the
 * pooling limit. What follows depends on the build: with AddressSanitizer a freed slot must stay
 * out of use and stray accesses must end the process, and without it a freed slot must come
 * straight back. Free takes the size as well as the pointer, so the tests pass back the size they
 * asked for.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/address_sanitizer.h"
#include "engine/core/small_object_pool.h"

using engine::SmallObjectPool;

namespace {

// One live allocation, every byte set to a mark that names it.
struct Filled {
    unsigned char* bytes;
    std::size_t size;
    unsigned char mark;
};

Filled AllocateFilled(std::size_t size, unsigned char mark) {
    auto* bytes = static_cast<unsigned char*>(SmallObjectPool::Allocate(size));
    for (std::size_t i = 0; i < size; ++i) bytes[i] = mark;
    return {bytes, size, mark};
}

bool StillHoldsItsMark(const Filled& f) {
    for (std::size_t i = 0; i < f.size; ++i)
        if (f.bytes[i] != f.mark) return false;
    return true;
}

// Sizes on both sides of class boundaries, the largest pooled size and two that pass through.
constexpr std::size_t kSizes[] = {1, 8, 16, 17, 40, 48, 100, 255, 512, 1000, SmallObjectPool::kMaxSize,
                                  SmallObjectPool::kMaxSize + 1, 4000};
// Enough of the largest class to run through several blocks.
constexpr int kPerSize = 150;

TEST(SmallObjectPool, HandsOutAlignedSlotsThatNeverOverlapWhileFreedSlotsAreReused) {
    std::vector<Filled> live;
    // The mark wraps after 255, so it tells allocations made close together apart but is not
    // unique among the 1950 live ones.
    unsigned char mark = 0;
    for (int round = 0; round < kPerSize; ++round)
        for (std::size_t size : kSizes) live.push_back(AllocateFilled(size, ++mark));
    // Free every other object and fill the freed slots again, so reused and carved slots mix.
    std::vector<Filled> kept;
    // With 13 sizes the even positions shift by one each round, so 75 objects of each size are
    // freed, and the 75 rounds below ask for just as many again.
    for (std::size_t i = 0; i < live.size(); ++i) {
        if (i % 2 == 0)
            SmallObjectPool::Free(live[i].bytes, live[i].size);
        else
            kept.push_back(live[i]);
    }
    for (int round = 0; round < kPerSize / 2; ++round)
        for (std::size_t size : kSizes) kept.push_back(AllocateFilled(size, ++mark));

    for (const Filled& f : kept) {
        SCOPED_TRACE(f.size);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(f.bytes) % SmallObjectPool::kAlignment, 0u);
        EXPECT_TRUE(StillHoldsItsMark(f)) << "another allocation wrote into this one";
    }
    for (const Filled& f : kept) SmallObjectPool::Free(f.bytes, f.size);
}

#if CHAINFALL_ADDRESS_SANITIZER

TEST(SmallObjectPool, KeepsAFreedSlotOutOfUseWhileItIsInQuarantine) {
    void* freed = SmallObjectPool::Allocate(48);
    SmallObjectPool::Free(freed, 48);
    std::vector<void*> later;
    // A thousand live allocations give the pool many chances to hand the slot back too early.
    for (int i = 0; i < 1000; ++i) later.push_back(SmallObjectPool::Allocate(48));
    for (void* p : later) EXPECT_NE(p, freed);
    for (void* p : later) SmallObjectPool::Free(p, 48);
}

// Each case touches pool memory that no live object owns; ASan must stop the process there.
TEST(SmallObjectPoolDeathTest, ReportsTouchingBytesNoLiveObjectOwns) {
    struct Case {
        const char* what;
        void (*touch)();
        const char* report;
    };
    const Case cases[] = {
        {"a write through a pointer to a freed slot",
         [] {
             // volatile keeps the compiler from dropping a store that nothing reads.
             auto* p = static_cast<volatile unsigned char*>(SmallObjectPool::Allocate(64));
             SmallObjectPool::Free(const_cast<unsigned char*>(p), 64);
             p[8] = 1;
         },
         "use-after-poison"},
        {"a write one byte past the requested size, inside the slot",
         [] {
             // A 40 byte request shares the class of 48 byte ones, so byte 40 is still inside the
             // slot and must be poisoned separately.
             auto* p = static_cast<volatile unsigned char*>(SmallObjectPool::Allocate(40));
             p[40] = 1;
         },
         "use-after-poison"},
        {"a write into the never handed out gap after the slot",
         [] {
             // 48 bytes fill the slot, so byte 48 is the first one past its end.
             auto* p = static_cast<volatile unsigned char*>(SmallObjectPool::Allocate(48));
             p[48] = 1;
         },
         "use-after-poison"},
        {"a second free of the same slot",
         [] {
             void* p = SmallObjectPool::Allocate(64);
             SmallObjectPool::Free(p, 64);
             SmallObjectPool::Free(p, 64);
         },
         "already free"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // EXPECT_DEATH runs touch in a child process and matches its error output against report,
        // so the damage does not reach this process or the next case.
        EXPECT_DEATH(c.touch(), c.report);
    }
}

#else

TEST(SmallObjectPool, HandsAFreedSlotToTheNextObjectOfItsSizeClass) {
    void* freed = SmallObjectPool::Allocate(48);
    SmallObjectPool::Free(freed, 48);
    void* next = SmallObjectPool::Allocate(40);  // 33 to 48 bytes share a class
    EXPECT_EQ(next, freed);
    SmallObjectPool::Free(next, 40);
}

#endif

}  // namespace
