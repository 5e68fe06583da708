#pragma once
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tests/support/sound_files.h"
#include "tests/support/temp_dir.h"

namespace game_test {

// A content root of the test's own under the temp folder, removed afterwards, so a test
// says exactly which settings, templates, scenes and sounds exist.
class TempContent {
public:
    std::string root() const { return folder_.string(); }

    void Write(std::string_view relative, std::string_view text) const { folder_.Write(relative, text); }

    // A mono 16-bit PCM WAV of silence at 8 kHz, the smallest sound the loader accepts.
    void WriteWav(std::string_view relative, float seconds) const { Write(relative, testing_support::TinyWav(seconds)); }

private:
    testing_support::TempDir folder_{"game"};
};

// The repository's own content folder, or "" when CHAINFALL_SOURCE_DIR is unset (ctest sets
// it for every test; run the binary by hand with it set to the repository root).
inline std::string SourceContentDir() {
    const char* source = std::getenv("CHAINFALL_SOURCE_DIR");
    return source ? std::string(source) + "/content" : std::string();
}

}  // namespace game_test
