#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/vector2.h"

namespace engine {

// Everything needed to continue a random sequence exactly where it was (replays, saves).
struct RandomState {
    uint32_t s[4] = {0, 0, 0, 0};
    bool operator==(const RandomState&) const = default;
};

// One seeded sequence of random numbers (xoshiro128**). Only integer and exact float
// operations turn bits into values, so a seed gives the same numbers on every machine and
// library version. Not thread-safe: a stream belongs to one thread at a time.
class RandomStream {
public:
    explicit RandomStream(uint64_t seed = 0) { Seed(seed); }

    void InitState(int seed) { Seed(static_cast<uint32_t>(seed)); }
    void Seed(uint64_t seed);

    // a <= n < b, and a when a == b. With b < a the range is mirrored: b < n <= a, so the
    // first argument is always a possible result and the second never is.
    int Range(int a, int b);
    // Between a and b with both ends included, in either order of the arguments.
    float Range(float a, float b);
    // [0, 1], both ends included.
    float value();
    // Uniform over the disc of radius 1 (edge included).
    Vector2 insideUnitCircle();

    // The next raw 32 bits of the sequence.
    uint32_t NextBits();
    // A number in [0, n) without modulo bias; n must be > 0.
    uint32_t Below(uint32_t n);

    RandomState state() const { return state_; }
    // Refuses (returns false, keeps the old state) the all-zero state, from which the
    // generator would only ever produce zeros.
    bool SetState(const RandomState& state);

    // How value() turns bits into [0, 1]: the top 24 bits over 2^24 - 1, so 0 and 1 are both
    // reachable and every step is exact in float.
    static float UnitFromBits(uint32_t bits);

private:
    RandomState state_;
};

// The engine generator that gameplay draws from, plus named side streams. A side stream is
// seeded from its name and the main seed, and draws from it never move the main sequence, so
// things that happen at network-dependent moments (cross-promotion picks) cannot change what a
// seeded headless run does.
class Random {
public:
    // Reseeds the main sequence and every named stream (from its name and this seed).
    // Until the first call the seed is 0, so a run that never seeds is still reproducible.
    static void InitState(int seed);
    static int seed();

    static int Range(int a, int b) { return main().Range(a, b); }
    static float Range(float a, float b) { return main().Range(a, b); }
    static float value() { return main().value(); }
    static Vector2 insideUnitCircle() { return main().insideUnitCircle(); }

    static RandomState state() { return main().state(); }
    static bool SetState(const RandomState& state) { return main().SetState(state); }

    // The stream of that name, created on first use; the reference stays valid for the
    // whole run.
    static RandomStream& Stream(std::string_view name);
    static RandomStream& main();
};

}  // namespace engine
