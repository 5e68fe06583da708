#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_log.h"
#include "engine/core/behaviour.h"

namespace engine {

// Plays clips from a game object: one main clip (Play/Stop/Pause, isPlaying, time) and any
// number of overlapping one-shots. Volume and mute apply to everything the source plays and
// take effect on sounds already playing; the listener's volume multiplies in.
//
// Playback time is kept by the engine on the unscaled frame clock (sound does not slow down
// with timeScale), the same with and without a device, so isPlaying and time read alike in
// headless runs. A streamed clip (music) plays on the single music channel: starting another
// streamed clip anywhere stops this one.
class AudioSource : public Behaviour {
public:
    // authored
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;  // used clamped to [0, 1]
    float pitch = 1.0f;   // playback speed, used clamped to [0, 3]; streamed clips ignore it
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;  // play `clip` each time the source is enabled

    ~AudioSource() override;

    // Starts `clip` from the beginning (again, if it was playing). One-shots go on.
    void Play();
    // Stops the clip and every one-shot; time goes back to 0.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `oneShot` once over whatever plays, at volume x volumeScale. isPlaying ignores it.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);

    // The main clip is playing (not paused, not finished).
    bool isPlaying() const { return playing_ && !paused_; }
    // Seconds into the main clip.
    float time() const { return static_cast<float>(main_.time); }

    // --- used by the audio system ---
    void Advance(double seconds);
    void ApplyListener();
    void StopStreams();
    void ForgetVoices();

protected:
    void EngineEnable() override;
    void EngineDisable() override;

private:
    struct Voice {
        uint32_t handle = 0;
        std::shared_ptr<AudioClip> clip;
        double time = 0;
        float scale = 1.0f;
        float sentVolume = -1.0f;
        bool backendLoops = false;
    };

    bool CanPlay(const char* what);
    float HeardVolume(float scale) const;
    float EffectivePitch() const;
    uint32_t StartVoice(Voice& voice, bool loopIt);
    void StopVoice(Voice& voice);
    void Note(AudioLog::Entry::Kind kind, const AudioClip* played, float scale, bool looping) const;
    void StopAll(bool record);

    Voice main_;
    static constexpr size_t kOneShotsAtOnce = 64;
    std::vector<Voice> oneShots_;
    bool playing_ = false;
    bool paused_ = false;
    bool registered_ = false;
    bool warnedDisabled_ = false;
};

}  // namespace engine
