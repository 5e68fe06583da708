// Runs a fuzz entry point without libFuzzer: every file of a seed folder, then a fixed number
// of deterministic mutations of those seeds (byte flips, truncations, splices, random bytes).
// Not a replacement for `make fuzz`; it keeps the entry points honest in every test run.
// An input fails when the target throws or returns non-zero; a crash ends the run at once and
// names the input. Exit code: 0 all passed, 1 some input failed, 2 bad arguments.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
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

// Which input is running, for the crash report; written before each input so that the signal
// handler only has to copy it out.
char g_current[160] = "no input yet";

extern "C" void ReportCrash(int signal) {
    static const char prefix[] = "fuzz smoke: crashed on ";
    (void)!write(STDERR_FILENO, prefix, sizeof prefix - 1);
    (void)!write(STDERR_FILENO, g_current, std::strlen(g_current));
    (void)!write(STDERR_FILENO, "\n", 1);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void ReportCrashes() {
    for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) std::signal(signal, ReportCrash);
}

// Runs one input; a failure is counted, and the first few are named on stderr.
void RunInput(const std::vector<uint8_t>& input, long& failures) {
    const char* why = nullptr;
    std::string what;
    try {
        if (int result = LLVMFuzzerTestOneInput(input.data(), input.size()); result != 0) {
            why = "returned";
            what = std::to_string(result);
        }
    } catch (const std::exception& e) {
        why = "threw";
        what = e.what();
    } catch (...) {
        why = "threw";
        what = "something that is not a std::exception";
    }
    if (!why) return;
    constexpr long kReported = 10;
    if (++failures <= kReported) std::fprintf(stderr, "fuzz smoke: %s %s %s\n", g_current, why, what.c_str());
}

bool ParseRuns(const char* text, long& runs) {
    char* end = nullptr;
    errno = 0;
    runs = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && runs >= 0;
}

// Every file of `folder`, in name order so the numbering in reports is stable; false when the
// folder is missing or holds no file, as a fuzz run from nothing but mutations of an empty input
// would pass without reaching the parser.
bool ReadSeeds(const std::filesystem::path& folder, std::vector<std::vector<uint8_t>>& seeds,
               std::vector<std::string>& names) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    if (ec || files.empty()) return false;
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream f(file, std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        names.push_back(file.filename().string());
    }
    return true;
}

}  // namespace

// smoke_driver [runs] [seed folder]
int main(int argc, char** argv) {
    long runs = 10000;
    if (argc > 1 && !ParseRuns(argv[1], runs)) {
        std::fprintf(stderr, "fuzz smoke: the run count must be a whole number >= 0, not '%s'\n", argv[1]);
        return 2;
    }
    std::vector<std::vector<uint8_t>> seeds;
    std::vector<std::string> names;
    if (argc > 2 && !ReadSeeds(argv[2], seeds, names)) {
        std::fprintf(stderr, "fuzz smoke: no seed files in '%s'\n", argv[2]);
        return 2;
    }
    seeds.push_back({});
    names.push_back("(empty input)");
    ReportCrashes();

    long failures = 0;
    for (size_t i = 0; i < seeds.size(); ++i) {
        std::snprintf(g_current, sizeof g_current, "seed %s", names[i].c_str());
        RunInput(seeds[i], failures);
    }
    Rng rng;
    for (long i = 0; i < runs; ++i) {
        const size_t from = rng.Below(seeds.size());
        std::snprintf(g_current, sizeof g_current, "mutation %ld (of seed %s)", i, names[from].c_str());
        RunInput(Mutate(seeds[from], rng, seeds), failures);
    }
    const long total = runs + static_cast<long>(seeds.size());
    std::printf("%ld passed, %ld failed\n", total - failures, failures);
    return failures == 0 ? 0 : 1;
}
