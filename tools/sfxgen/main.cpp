// sfxgen <out dir>: synthesises the game's sounds and music into <out dir>/sounds.
#include <fmt/format.h>

#include "tools/sfxgen/sfxgen.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        fmt::print(stderr, "usage: sfxgen <content dir>\n");
        return 2;
    }
    auto result = sfxgen::GenerateSounds(argv[1]);
    if (!result) {
        fmt::print(stderr, "sfxgen: {}\n", result.error().ToString());
        return 1;
    }
    fmt::print("sfxgen: {} clips in {:.2f} s\n", result->clips, result->seconds);
    return 0;
}
