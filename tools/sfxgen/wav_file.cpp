/*
 * Turns float samples into a complete mono WAV image in memory and can save it to disk. EncodeWav
 * appends a 44-byte header and then the samples, so the order of its calls is the file layout.
 * WriteWav encodes first, then replaces the target file and returns stream failures as an Error.
 */
#include "tools/sfxgen/wav_file.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "tools/sfxgen/style.h"

namespace sfxgen {

namespace {

// Low byte first whatever the host's byte order: 0x1234 is stored as 34 12.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

std::vector<uint8_t> EncodeWav(const Buffer& samples) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts only what follows this field: 44 header bytes less the first 8, plus the data.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, style::kSampleRate);
    Put32(out, style::kSampleRate * 2);  // bytes per second
    Put16(out, 2);                       // bytes per frame
    Put16(out, 16);                      // bits per sample
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (float s : samples) {
        // Clamp first: a stray overshoot must saturate, never wrap around to the other sign.
        float v = std::clamp(s, -1.0f, 1.0f) * 32767.0f;
        // Scaling is symmetric: -1.0 gives -32767, stored as 0x8001.
        Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v))));
    }
    return out;
}

engine::Status WriteWav(const std::filesystem::path& path, const Buffer& samples) {
    std::vector<uint8_t> bytes = EncodeWav(samples);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Close flushes buffered bytes, so the check below also catches late write errors.
    out.close();
    if (!out) return engine::Error{path.string(), "", "could not write the sound file (folder missing or disk full?)"};
    return engine::Ok{};
}

}  // namespace sfxgen
