#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;

// What a backend made of a clip's bytes to play it (decoded samples, a stream decoder). Each
// backend derives its own kind and plays only its own.
class PreparedSound {
public:
    virtual ~PreparedSound() = default;
};

// Where sounds go: the SDL_mixer device (engine/audio/sdl), or nowhere (headless, no device).
// The engine keeps playback state (time, isPlaying, the log) itself, so both behave the same
// to game code; a backend only makes the sound heard.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string_view name() const = 0;
    virtual bool silent() const = 0;

    // Turns a file's bytes into what Play needs (null for a backend that needs nothing).
    // When the bytes cannot be decoded, `reason` says why and the result is null.
    virtual std::shared_ptr<PreparedSound> Prepare(std::vector<uint8_t> bytes, bool streaming, std::string& reason) = 0;

    // Starts a sound and returns its voice (> 0), or 0 when it cannot be heard (every channel
    // busy, a clip prepared for another backend). volume is in [0, 1]; pitch > 0.
    virtual uint32_t Play(const AudioClip& clip, float volume, float pitch, bool loop) = 0;
    // The calls below ignore voices that have finished or were never started.
    virtual void Stop(uint32_t voice) = 0;
    virtual void SetPaused(uint32_t voice, bool paused) = 0;
    virtual void SetVolume(uint32_t voice, float volume) = 0;
};

std::unique_ptr<AudioBackend> MakeSilentAudioBackend();

}  // namespace engine
