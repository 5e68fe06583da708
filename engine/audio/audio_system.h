#pragma once
#include <memory>
#include <string_view>

namespace engine {

class AudioBackend;
class AudioSource;

struct AudioOptions {
    bool headless = false;  // never touch the sound device
    // Sound channels mixed at once (one-shots and sources together); more are not heard.
    int channels = 32;
    // Use SDL's dummy driver as a device (tests of the mixer path); normally it means "none".
    bool acceptDummyDriver = false;
};

// Chooses where sounds go and keeps every source's playback clock. Until Start runs (tests,
// tools) and whenever no device opens, sounds go to a silent backend: nothing is heard,
// nothing fails, and the audio log still records every request. Start before loading clips:
// a clip is decoded for the backend of the moment. Playback clocks move with the frame once
// Install has run.
class AudioSystem {
public:
    // Joins the frame loop (each source's clock moves at the start of every frame); later
    // calls do nothing.
    static void Install();
    // Opens the device (SDL_mixer) unless headless; says in the log which backend it chose.
    static void Start(const AudioOptions& options);
    // Stops every sound and closes the device; the silent backend takes over.
    static void Shutdown();
    static bool silent();
    static std::string_view backendName();
    // Sends sounds to a backend of the caller's (tests and tools that watch what reaches the
    // device); Start or Shutdown replaces it again.
    static void UseBackend(std::unique_ptr<AudioBackend> backend);

    // --- used by the audio components ---
    static AudioBackend& backend();
    static void Register(AudioSource* source);
    static void Unregister(AudioSource* source);
    // The listener's volume or pause changed: every source applies it now.
    static void ApplyListener();
    // A source starts a streamed clip: any other stream stops, as there is one music channel.
    static void ClaimMusic(AudioSource* source);
};

}  // namespace engine
