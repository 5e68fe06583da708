#pragma once
#include <cstdint>
#include <string>

namespace testing_support {

// The bytes of a mono 16-bit PCM WAV of silence at 8 kHz lasting `seconds`, the smallest
// sound the loader accepts.
inline std::string TinyWav(float seconds = 0.05f) {
    const auto frames = static_cast<uint32_t>(seconds * 8000.0f);
    const uint32_t dataBytes = frames * 2;
    std::string bytes;
    auto put = [&bytes](uint32_t value, int count) {
        for (int i = 0; i < count; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    bytes += "RIFF";
    put(36 + dataBytes, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(8000, 4);
    put(8000 * 2, 4);
    put(2, 2);
    put(16, 2);
    bytes += "data";
    put(dataBytes, 4);
    bytes.append(dataBytes, '\0');
    return bytes;
}

// Writes the clips the level flow plays by position ("complete" 1 and 2, "gameOver" 1) under
// `root`, as the sound generator names them.
template <typename Root>
void WriteLevelFlowSounds(const Root& root) {
    for (const char* name : {"sounds/complete1.wav", "sounds/complete2.wav", "sounds/gameOver1.wav"})
        root.Write(name, TinyWav());
}

}  // namespace testing_support
