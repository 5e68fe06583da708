#pragma once
#include <cstdint>

namespace artgen {

// Integer hashing for scattered decorations. Art must come out byte-identical on every run,
// so nothing here depends on a library's random engine or on the clock.
inline uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// A number in [0, 1) picked by (seed, index).
inline float Random01(uint32_t seed, uint32_t index) {
    return static_cast<float>(Hash(seed * 0x9e3779b9U + index) >> 8) / 16777216.0f;
}

}  // namespace artgen
