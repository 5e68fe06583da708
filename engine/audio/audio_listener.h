#pragma once
#include "engine/core/behaviour.h"

namespace engine {

// The ears of the scene (on the main camera). Its volume and pause are class-wide, as game
// code reads them: every source is heard at its own volume times the listener's, and a paused
// listener holds every sound where it is until it is unpaused.
class AudioListener : public Behaviour {
public:
    static float volume();
    // Clamped to [0, 1]; playing sounds follow at once.
    static void SetVolume(float volume);
    static bool pause();
    static void SetPause(bool paused);
};

}  // namespace engine
