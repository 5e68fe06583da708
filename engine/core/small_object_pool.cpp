#include "engine/core/small_object_pool.h"

#include <cstdlib>
#include <new>
#include <vector>

namespace engine {
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = SmallObjectPool::kMaxSize / kGranule;
constexpr std::size_t kBlockBytes = 64 * 1024;

struct FreeNode {
    FreeNode* next;
};

struct SizeClass {
    FreeNode* free = nullptr;
    char* cursor = nullptr;
    char* end = nullptr;
};

struct Pools {
    SizeClass classes[kClasses];
    std::vector<void*> blocks;  // kept for the life of the process
};

Pools& pools() {
    static Pools* p = new Pools();  // never destroyed: objects may be freed during static teardown
    return *p;
}

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

}  // namespace

void* SmallObjectPool::Allocate(std::size_t size) {
    if (size == 0) size = 1;
    if (size > kMaxSize) return ::operator new(size);
    SizeClass& c = pools().classes[ClassOf(size)];
    if (c.free) {
        FreeNode* n = c.free;
        c.free = n->next;
        return n;
    }
    const std::size_t slot = (ClassOf(size) + 1) * kGranule;
    // Compare sizes, not pointers: the first block starts from a null cursor.
    if (!c.cursor || static_cast<std::size_t>(c.end - c.cursor) < slot) {
        void* block = std::malloc(kBlockBytes);
        if (!block) throw std::bad_alloc();
        pools().blocks.push_back(block);
        c.cursor = static_cast<char*>(block);
        c.end = c.cursor + kBlockBytes;
    }
    void* p = c.cursor;
    c.cursor += slot;
    return p;
}

void SmallObjectPool::Free(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size == 0) size = 1;
    if (size > kMaxSize) {
        ::operator delete(p);
        return;
    }
    SizeClass& c = pools().classes[ClassOf(size)];
    auto* n = static_cast<FreeNode*>(p);
    n->next = c.free;
    c.free = n;
}

}  // namespace engine
