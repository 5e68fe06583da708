// Runs a fuzz entry point without libFuzzer: every file of a seed folder, then a fixed number
// of deterministic mutations of those seeds (byte flips, truncations, splices, random bytes).
// Not a replacement for `make fuzz`; it keeps the entry points honest in every test run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

struct Rng {
    uint64_t s = 0x9E3779B97F4A7C15ull;
    uint32_t Next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return static_cast<uint32_t>(s);
    }
    size_t Below(size_t n) { return n ? Next() % n : 0; }
};

std::vector<uint8_t> Mutate(std::vector<uint8_t> in, Rng& rng, const std::vector<std::vector<uint8_t>>& seeds) {
    int edits = 1 + static_cast<int>(rng.Below(4));
    for (int e = 0; e < edits; ++e) {
        switch (rng.Below(6)) {
            case 0:
                if (!in.empty()) in[rng.Below(in.size())] ^= static_cast<uint8_t>(1u << rng.Below(8));
                break;
            case 1:
                if (!in.empty()) in.resize(rng.Below(in.size()));
                break;
            case 2:
                in.insert(in.begin() + static_cast<std::ptrdiff_t>(rng.Below(in.size() + 1)),
                          static_cast<uint8_t>(rng.Next()));
                break;
            case 3: {
                const auto& other = seeds[rng.Below(seeds.size())];
                if (!other.empty()) {
                    size_t from = rng.Below(other.size());
                    in.insert(in.begin() + static_cast<std::ptrdiff_t>(rng.Below(in.size() + 1)),
                              other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
                }
                break;
            }
            case 4: {
                static const char* tokens[] = {"{", "}", "[", "]", "\"", ":", ",", "null", "1e999", "-0", "\\u0000", "true"};
                std::string t = tokens[rng.Below(std::size(tokens))];
                in.insert(in.begin() + static_cast<std::ptrdiff_t>(rng.Below(in.size() + 1)), t.begin(), t.end());
                break;
            }
            default:
                if (!in.empty()) in.erase(in.begin() + static_cast<std::ptrdiff_t>(rng.Below(in.size())));
                break;
        }
    }
    return in;
}

}  // namespace

int main(int argc, char** argv) {
    long runs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 10000;
    std::vector<std::vector<uint8_t>> seeds;
    if (argc > 2 && std::filesystem::is_directory(argv[2])) {
        for (const auto& entry : std::filesystem::directory_iterator(argv[2])) {
            std::ifstream f(entry.path(), std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        }
    }
    seeds.push_back({});
    for (const auto& seed : seeds) LLVMFuzzerTestOneInput(seed.data(), seed.size());
    Rng rng;
    for (long i = 0; i < runs; ++i) {
        auto input = Mutate(seeds[rng.Below(seeds.size())], rng, seeds);
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("%ld passed, 0 failed\n", runs + static_cast<long>(seeds.size()));
    return 0;
}
