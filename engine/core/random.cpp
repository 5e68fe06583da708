#include "engine/core/random.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace engine {
namespace {

uint32_t RotateLeft(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// A fixed hash of the name (FNV-1a), unlike std::hash, which may differ between libraries.
uint64_t HashName(std::string_view name) {
    uint64_t h = 0xCBF29CE484222325ull;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001B3ull;
    }
    return h;
}

struct Registry {
    std::mutex mutex;
    int seed = 0;
    RandomStream main{0};
    // Nodes of a map never move, so references handed out stay valid as streams are added.
    std::map<std::string, std::unique_ptr<RandomStream>, std::less<>> streams;
};

Registry& registry() {
    static Registry r;
    return r;
}

uint64_t StreamSeed(int mainSeed, std::string_view name) {
    uint64_t mixed = static_cast<uint32_t>(mainSeed);
    return HashName(name) ^ SplitMix64(mixed);
}

}  // namespace

void RandomStream::Seed(uint64_t seed) {
    uint64_t x = seed;
    uint64_t a = SplitMix64(x);
    uint64_t b = SplitMix64(x);
    state_.s[0] = static_cast<uint32_t>(a);
    state_.s[1] = static_cast<uint32_t>(a >> 32);
    state_.s[2] = static_cast<uint32_t>(b);
    state_.s[3] = static_cast<uint32_t>(b >> 32);
    // Two SplitMix outputs both zero never happens in practice, but the generator must not
    // be left stuck at zero if it ever did.
    if (state_ == RandomState{}) state_.s[0] = 1;
}

uint32_t RandomStream::NextBits() {
    uint32_t* s = state_.s;
    uint32_t result = RotateLeft(s[1] * 5u, 7) * 9u;
    uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = RotateLeft(s[3], 11);
    return result;
}

uint32_t RandomStream::Below(uint32_t n) {
    // Lemire's multiply-and-reject: unbiased, and usually a single draw.
    uint64_t m = static_cast<uint64_t>(NextBits()) * n;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < n) {
        uint32_t threshold = (0u - n) % n;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextBits()) * n;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

int RandomStream::Range(int a, int b) {
    if (a == b) return a;
    // Widen before subtracting: the span of two ints can exceed int.
    if (a < b) {
        uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
        return static_cast<int>(static_cast<int64_t>(a) + Below(span));
    }
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(a) - b);
    return static_cast<int>(static_cast<int64_t>(a) - Below(span));
}

float RandomStream::UnitFromBits(uint32_t bits) {
    return static_cast<float>(bits >> 8) / 16777215.0f;
}

float RandomStream::value() { return UnitFromBits(NextBits()); }

float RandomStream::Range(float a, float b) {
    // Weighted sum rather than a + (b - a) * t: exact at both ends and no overflow when the
    // span exceeds the float range. Rounding in between may still step a hair outside.
    float t = value();
    float x = a * (1.0f - t) + b * t;
    float lo = a < b ? a : b;
    float hi = a < b ? b : a;
    if (x < lo) return lo;
    if (x > hi) return hi;
    return x;
}

Vector2 RandomStream::insideUnitCircle() {
    // Rejection from the square: uniform over the disc and, unlike sin/cos, exact on every
    // machine. About 1.27 tries on average.
    while (true) {
        float x = value() * 2.0f - 1.0f;
        float y = value() * 2.0f - 1.0f;
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

bool RandomStream::SetState(const RandomState& state) {
    if (state == RandomState{}) return false;
    state_ = state;
    return true;
}

void Random::InitState(int seed) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.seed = seed;
    r.main.InitState(seed);
    for (auto& [name, stream] : r.streams) stream->Seed(StreamSeed(seed, name));
}

int Random::seed() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.seed;
}

RandomStream& Random::main() { return registry().main; }

RandomStream& Random::Stream(std::string_view name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.streams.find(name);
    if (it == r.streams.end())
        it = r.streams.emplace(std::string(name), std::make_unique<RandomStream>(StreamSeed(r.seed, name))).first;
    return *it->second;
}

}  // namespace engine
