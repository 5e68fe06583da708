// A stand-in for chainfall in the balance tool's tests: it takes the same options and acts by
// level, so one test run meets every way a real run can end.
//   level 1: a summary; seeds divisible by 4 lose, the rest win with seed % 5 moves left,
//            1 + seed % 3 stars and a score of 100 x seed
//   level 2: a summary, always won, 2 moves left, 3 stars
//   level 3: a few lines on stderr, then abort()
//   level 4: never ends
//   level 5: prints text that is not JSON
//   level 6: a line on stderr and exit status 3
//   level 7: the summary of another seed
//   level 8: a summary saying "unfinished"
//   level 9: 200 KiB on stderr before its summary (more than a pipe holds)
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void PrintSummary(int level, unsigned long long seed, const char* policy, const char* result, int movesLeft, int stars,
                  long long score) {
    std::printf(
        "{\"level\":%d,\"seed\":%llu,\"policy\":\"%s\",\"result\":\"%s\",\"moves_used\":10,\"moves_left\":%d,"
        "\"score\":%lld,\"stars\":%d,\"diamonds_collected\":1,\"diamonds_needed\":1,\"frames\":600,"
        "\"simulated_seconds\":10.0,\"wall_seconds\":0.5,\"version\":\"9.9.9\"}\n",
        level, seed, policy, result, movesLeft, score, stars);
}

}  // namespace

int main(int argc, char** argv) {
    int level = 0;
    unsigned long long seed = 0;
    std::string policy = "none";
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--level") == 0) level = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--seed") == 0) seed = std::strtoull(argv[i + 1], nullptr, 10);
        if (std::strcmp(argv[i], "--bot-policy") == 0) policy = argv[i + 1];
    }
    const char* p = policy.c_str();
    switch (level) {
        case 1: {
            const bool won = seed % 4 != 0;
            PrintSummary(level, seed, p, won ? "won" : "lost", won ? static_cast<int>(seed % 5) : 0,
                         won ? 1 + static_cast<int>(seed % 3) : 0, static_cast<long long>(100 * seed));
            return 0;
        }
        case 2:
            PrintSummary(level, seed, p, "won", 2, 3, 5000);
            return 0;
        case 3:
            std::fprintf(stderr, "loading level 3\nfirst move\nabout to fall over\n");
            std::fflush(stderr);
            std::abort();
        case 4:
            std::fprintf(stderr, "waiting for ever\n");
            while (true) ::pause();
        case 5:
            std::printf("this is not { json\n");
            return 0;
        case 6:
            std::fprintf(stderr, "cannot open the level\n");
            return 3;
        case 7:
            PrintSummary(level, seed + 100, p, "won", 1, 1, 10);
            return 0;
        case 8:
            PrintSummary(level, seed, p, "unfinished", 0, 0, 0);
            return 0;
        case 9: {
            const std::string line(99, 'x');
            for (int i = 0; i < 2048; ++i) std::fprintf(stderr, "%s\n", line.c_str());
            std::fprintf(stderr, "the last line\n");
            PrintSummary(level, seed, p, "won", 3, 2, 700);
            return 0;
        }
        default:
            std::fprintf(stderr, "fake chainfall has no level %d\n", level);
            return 1;
    }
}
