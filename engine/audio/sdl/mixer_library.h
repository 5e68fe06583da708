#pragma once
#include <SDL2/SDL_mixer.h>

#include <string>

namespace engine {

// The SDL_mixer functions the audio backend calls, looked up when a sound device is first
// opened rather than linked into the program. Headless runs, tests and tools never open one,
// so they never load the mixer and the long chain of decoder libraries it brings with it
// (which would otherwise be most of the dynamic linking at every start).
struct MixerLibrary {
    decltype(&Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&Mix_Init) Init = nullptr;
    decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&Mix_LoadMUS_RW) LoadMUS_RW = nullptr;
    decltype(&Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&Mix_FreeMusic) FreeMusic = nullptr;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&Mix_PlayMusic) PlayMusic = nullptr;
    decltype(&Mix_Volume) Volume = nullptr;
    decltype(&Mix_VolumeMusic) VolumeMusic = nullptr;
    decltype(&Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&Mix_HaltMusic) HaltMusic = nullptr;
    decltype(&Mix_Pause) Pause = nullptr;
    decltype(&Mix_Resume) Resume = nullptr;
    decltype(&Mix_PauseMusic) PauseMusic = nullptr;
    decltype(&Mix_ResumeMusic) ResumeMusic = nullptr;
    decltype(&Mix_Playing) Playing = nullptr;
};

// The mixer, loaded on the first call and kept for the rest of the process (clips that
// outlive a device still free their sounds through it). Null, with `error` saying why, when
// the library is not installed or lacks a function; later calls give the same answer.
const MixerLibrary* LoadMixerLibrary(std::string& error);

}  // namespace engine
