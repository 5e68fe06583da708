/*
 * Keeps one volume and one pause flag for the whole program and passes each accepted change to the
 * registered sources through AudioSystem::ApplyListener.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"

namespace engine {
namespace {

struct ListenerState {
    float volume = 1.0f;
    bool paused = false;
};

ListenerState& State() {
    static ListenerState s;
    return s;
}

}  // namespace

float AudioListener::volume() { return State().volume; }

void AudioListener::SetVolume(float volume) {
    // std::clamp returns a NaN unchanged, so it is turned away before it can reach the shared
    // volume.
    if (!std::isfinite(volume)) {
        Log::Warning("AudioListener volume {} refused: it must be a finite number", volume);
        return;
    }
    State().volume = std::clamp(volume, 0.0f, 1.0f);
    AudioSystem::ApplyListener();
}

bool AudioListener::pause() { return State().paused; }

void AudioListener::SetPause(bool paused) {
    if (State().paused == paused) return;
    State().paused = paused;
    AudioSystem::ApplyListener();
}

}  // namespace engine
