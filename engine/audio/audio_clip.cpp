/*
 * Turns a sound file or raw samples into a shared AudioClip. Load reads the file and FromPcm16
 * wraps its samples in a WAV image in memory, so both go through FromBytes and its checks.
 * FromBytes reads the header, decides on streaming and hands the bytes to the current audio
 * backend. A failure at any of these steps is logged and gives null.
 */
#include "engine/audio/audio_clip.h"

#include <filesystem>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_file_info.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/serial/file_bytes.h"

namespace engine {
namespace {

// Writes the lowest byte first, whatever the host's byte order: 44100 in 4 bytes becomes 44 AC 00
// 00 in hex.
void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

std::vector<uint8_t> MakeWav(const std::vector<int16_t>& samples, int channels, int frequency) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
    std::vector<uint8_t> out;
    // The header takes 44 bytes: 12 for RIFF and WAVE, 24 for the format chunk, 8 for the data
    // chunk's tag and size. The RIFF size leaves out its own first 8 bytes, hence 36 below.
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    PutLe(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, static_cast<uint32_t>(channels), 2);
    PutLe(out, static_cast<uint32_t>(frequency), 4);
    PutLe(out, static_cast<uint32_t>(frequency * channels * 2), 4);
    PutLe(out, static_cast<uint32_t>(channels * 2), 2);
    PutLe(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLe(out, dataBytes, 4);
    for (int16_t s : samples) PutLe(out, static_cast<uint16_t>(s), 2);
    return out;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, LoadType type) {
    auto bytes = ReadFileBytes(path);
    if (!bytes) {
        Log::Error("audio clip {}: the file cannot be read", path);
        return nullptr;
    }
    return FromBytes(std::filesystem::path(path).stem().string(), path, std::move(bytes).value(), type);
}

std::shared_ptr<AudioClip> AudioClip::FromPcm16(std::string name, const std::vector<int16_t>& samples, int channels,
                                                int frequency, LoadType type) {
    // The channel test comes first, so the remainder is never taken by zero. samples counts all
    // channels together and must fill whole frames: 5 samples in 2 channels are refused.
    if (channels < 1 || channels > 8 || frequency < 1 || frequency > 384000 ||
        samples.size() % static_cast<size_t>(channels) != 0) {
        Log::Error("audio clip {}: {} samples, {} channels at {} Hz do not make a sound", name, samples.size(), channels,
                   frequency);
        return nullptr;
    }
    return FromBytes(std::move(name), "", MakeWav(samples, channels, frequency), type);
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, std::string path, std::vector<uint8_t> bytes,
                                                LoadType type) {
    // Refers to one of the parameters, so name and path may only be moved from after the last log
    // call.
    const std::string& who = path.empty() ? name : path;
    auto info = ReadAudioFileInfo(bytes);
    if (!info) {
        Log::Error("audio clip {}: {}", who, info.error().reason);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->length_ = info->length();
    clip->frequency_ = info->frequency;
    clip->channels_ = info->channels;
    clip->samples_ = info->frames;
    clip->streaming_ = type == LoadType::Streaming || (type == LoadType::Auto && clip->length_ >= kStreamingSeconds);
    std::string reason;
    clip->prepared_ = AudioSystem::backend().Prepare(std::move(bytes), clip->streaming_, reason);
    // The reason decides, not the pointer: a backend that needs no data returns null on success
    // too.
    if (!reason.empty()) {
        Log::Error("audio clip {}: {}", who, reason);
        return nullptr;
    }
    clip->name_ = std::move(name);
    clip->path_ = std::move(path);
    return clip;
}

}  // namespace engine
