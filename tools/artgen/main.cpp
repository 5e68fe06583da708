// artgen <out dir>: draws the game's sprites into <out dir>/sprites.
#include <fmt/format.h>

#include "tools/artgen/artgen.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        fmt::print(stderr, "usage: artgen <content dir>\n");
        return 2;
    }
    auto result = artgen::GenerateSprites(argv[1]);
    if (!result) {
        fmt::print(stderr, "artgen: {}\n", result.error().ToString());
        return 1;
    }
    fmt::print("artgen: {} sprites in {:.2f} s\n", result->sprites, result->seconds);
    return 0;
}
