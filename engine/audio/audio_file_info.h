#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/result.h"

namespace engine {

// What a sound file holds, read from its headers alone: enough to know a clip's length and
// to refuse a broken file without an audio device (headless runs and tests have none).
struct AudioFileInfo {
    enum class Format { Wav, OggVorbis, OggOpus };
    Format format = Format::Wav;
    int channels = 0;
    int frequency = 0;   // sample frames per second
    int64_t frames = 0;  // sample frames in the whole file

    double length() const { return frequency > 0 ? static_cast<double>(frames) / frequency : 0.0; }
};

// WAV (PCM or float) and Ogg (Vorbis or Opus). The error names only the reason; the caller
// knows the file.
Result<AudioFileInfo> ReadAudioFileInfo(const std::vector<uint8_t>& bytes);

}  // namespace engine
