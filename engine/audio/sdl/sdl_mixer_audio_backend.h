#pragma once
#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

namespace engine {

// Opens the audio device through SDL_mixer; null (and `error` says why) when none opens.
// A dummy driver (no sound card, CI) counts as none unless `acceptDummyDriver` is set.
std::unique_ptr<AudioBackend> MakeSdlMixerAudioBackend(int channels, bool acceptDummyDriver, std::string& error);

}  // namespace engine
