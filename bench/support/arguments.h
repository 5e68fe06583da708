#pragma once
#include <cstring>
#include <optional>
#include <string>

namespace bench_support {

// Takes `--name` out of the command line (so the rest can go to the benchmark library);
// whether it was there.
inline bool TakeFlag(int& argc, char** argv, const char* name) {
    bool found = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0) {
            found = true;
            continue;
        }
        argv[kept++] = argv[i];
    }
    argc = kept;
    return found;
}

// Takes `--name VALUE` out of the command line; the value, if it was there.
inline std::optional<std::string> TakeValue(int& argc, char** argv, const char* name) {
    std::optional<std::string> value;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0 && i + 1 < argc) {
            value = argv[++i];
            continue;
        }
        argv[kept++] = argv[i];
    }
    argc = kept;
    return value;
}

}  // namespace bench_support
