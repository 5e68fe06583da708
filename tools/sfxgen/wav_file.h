#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/result.h"
#include "tools/sfxgen/synth.h"

namespace sfxgen {

// 16-bit mono PCM WAV at style::kSampleRate: what SDL_mixer loads without conversion.
std::vector<uint8_t> EncodeWav(const Buffer& samples);
engine::Status WriteWav(const std::filesystem::path& path, const Buffer& samples);

}  // namespace sfxgen
