#include "engine/audio/sdl/mixer_library.h"

#include <SDL2/SDL.h>

namespace engine {
namespace {

// The name SDL_mixer 2 is installed under on Linux, whatever its minor version.
constexpr const char* kLibraryName = "libSDL2_mixer-2.0.so.0";

struct Loaded {
    MixerLibrary library;
    std::string error;  // empty when the library and every function were found
};

// The first function found missing is the one the error names.
template <typename Function>
void Find(void* handle, const char* name, Function& out, std::string& error) {
    out = reinterpret_cast<Function>(SDL_LoadFunction(handle, name));
    if (!out && error.empty()) error = std::string(kLibraryName) + " has no " + name;
}

Loaded Load() {
    Loaded loaded;
    // Never unloaded: the process keeps it to its end.
    void* handle = SDL_LoadObject(kLibraryName);
    if (!handle) {
        loaded.error = std::string("the sound library cannot be loaded: ") + SDL_GetError();
        return loaded;
    }
    MixerLibrary& m = loaded.library;
    std::string& e = loaded.error;
    Find(handle, "Mix_OpenAudioDevice", m.OpenAudioDevice, e);
    Find(handle, "Mix_CloseAudio", m.CloseAudio, e);
    Find(handle, "Mix_Init", m.Init, e);
    Find(handle, "Mix_AllocateChannels", m.AllocateChannels, e);
    Find(handle, "Mix_LoadWAV_RW", m.LoadWAV_RW, e);
    Find(handle, "Mix_LoadMUS_RW", m.LoadMUS_RW, e);
    Find(handle, "Mix_FreeChunk", m.FreeChunk, e);
    Find(handle, "Mix_FreeMusic", m.FreeMusic, e);
    Find(handle, "Mix_PlayChannelTimed", m.PlayChannelTimed, e);
    Find(handle, "Mix_PlayMusic", m.PlayMusic, e);
    Find(handle, "Mix_Volume", m.Volume, e);
    Find(handle, "Mix_VolumeMusic", m.VolumeMusic, e);
    Find(handle, "Mix_HaltChannel", m.HaltChannel, e);
    Find(handle, "Mix_HaltMusic", m.HaltMusic, e);
    Find(handle, "Mix_Pause", m.Pause, e);
    Find(handle, "Mix_Resume", m.Resume, e);
    Find(handle, "Mix_PauseMusic", m.PauseMusic, e);
    Find(handle, "Mix_ResumeMusic", m.ResumeMusic, e);
    Find(handle, "Mix_Playing", m.Playing, e);
    return loaded;
}

}  // namespace

const MixerLibrary* LoadMixerLibrary(std::string& error) {
    static const Loaded loaded = Load();
    if (!loaded.error.empty()) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.library;
}

}  // namespace engine
