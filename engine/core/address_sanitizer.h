#pragma once
#include <cstddef>

// Whether this build runs under AddressSanitizer, and the manual poisoning calls for memory the
// engine carves out of its own blocks: ASan only knows about malloc'd regions, so anything handed
// out from inside one is invisible to it unless the engine says which bytes are live.
// clang answers through __has_feature, gcc through __SANITIZE_ADDRESS__.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CHAINFALL_ADDRESS_SANITIZER 1
#endif
#endif
#if !defined(CHAINFALL_ADDRESS_SANITIZER) && defined(__SANITIZE_ADDRESS__)
#define CHAINFALL_ADDRESS_SANITIZER 1
#endif
#ifndef CHAINFALL_ADDRESS_SANITIZER
#define CHAINFALL_ADDRESS_SANITIZER 0
#endif

#if CHAINFALL_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace engine::address_sanitizer {

// Accesses to poisoned bytes are reported as use-after-poison. Both calls vanish without ASan.
inline void Poison(const void* p, std::size_t bytes) {
#if CHAINFALL_ADDRESS_SANITIZER
    ASAN_POISON_MEMORY_REGION(p, bytes);
#else
    (void)p;
    (void)bytes;
#endif
}

inline void Unpoison(const void* p, std::size_t bytes) {
#if CHAINFALL_ADDRESS_SANITIZER
    ASAN_UNPOISON_MEMORY_REGION(p, bytes);
#else
    (void)p;
    (void)bytes;
#endif
}

// True when the byte at p is poisoned; always false without ASan.
inline bool IsPoisoned(const void* p) {
#if CHAINFALL_ADDRESS_SANITIZER
    return __asan_address_is_poisoned(p) != 0;
#else
    (void)p;
    return false;
#endif
}

}  // namespace engine::address_sanitizer
