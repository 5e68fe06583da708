// The rest of the engine sees an AudioBackend; SDL_mixer stays in this folder.
#include "engine/audio/sdl/sdl_mixer_audio_backend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>

#include "engine/audio/audio_clip.h"
#include "engine/audio/sdl/mixer_library.h"
#include "engine/audio/sdl/pitched_chunk.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// The device is opened in one fixed format and SDL converts to whatever the hardware wants,
// so every decoded chunk has this layout and can be resampled for pitch (see pitched_chunk.h).
constexpr int kFrequency = 44100;
constexpr Uint16 kFormat = AUDIO_S16SYS;
constexpr int kDeviceChannels = 2;
constexpr int kBufferFrames = 1024;
constexpr size_t kMaxPitchedCopies = 16;

int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// A clip's decoded sound (or, for a streamed clip, its compressed bytes and the music decoder
// over them). The backend frees these itself before it closes the device, so a clip that
// outlives the device holds an empty shell rather than a handle into a closed mixer.
struct MixerClip final : PreparedSound {
    explicit MixerClip(const MixerLibrary& library) : mix(library) {}

    const MixerLibrary& mix;
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
    std::vector<uint8_t> bytes;           // a streamed clip is decoded from here while it plays
    std::map<int, Mix_Chunk*> pitched;    // resampled copies by pitch in hundredths

    ~MixerClip() override { Release(); }
    void Release() {
        for (auto& [key, c] : pitched) mix.FreeChunk(c);
        pitched.clear();
        if (chunk) mix.FreeChunk(chunk);
        if (music) mix.FreeMusic(music);
        chunk = nullptr;
        music = nullptr;
        bytes.clear();
    }
};

class SdlMixerAudioBackend final : public AudioBackend {
public:
    bool Open(int channels, bool acceptDummyDriver, std::string& error) {
        mix_ = LoadMixerLibrary(error);
        if (!mix_) return false;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = std::string("no audio driver: ") + SDL_GetError();
            return false;
        }
        sdlAudio_ = true;
        const char* driver = SDL_GetCurrentAudioDriver();
        driver_ = driver ? driver : "";
        if (!acceptDummyDriver && (driver_ == "dummy" || driver_ == "disk")) {
            error = "only the '" + driver_ + "' audio driver is available";
            return false;
        }
        if (mix_->OpenAudioDevice(kFrequency, kFormat, kDeviceChannels, kBufferFrames, nullptr, 0) != 0) {
            error = std::string("the audio device did not open: ") + Mix_GetError();
            return false;
        }
        deviceOpen_ = true;
        if ((mix_->Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
            Log::Warning("audio: Ogg decoding is not available ({}); WAV clips still play", Mix_GetError());
        channels_ = mix_->AllocateChannels(std::max(1, channels));
        channelVoice_.assign(static_cast<size_t>(channels_), 0);
        return true;
    }

    ~SdlMixerAudioBackend() override {
        if (deviceOpen_) {
            mix_->HaltChannel(-1);
            mix_->HaltMusic();
            for (auto& weak : clips_)
                if (auto clip = weak.lock()) clip->Release();
            mix_->CloseAudio();
        }
        // Mix_Quit is left out on purpose: decoders it unloads may still be referenced by
        // music objects in clips that outlive us, and the process frees the rest on exit.
        if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    std::string_view name() const override { return driver_ == "dummy" ? "sdl_mixer (dummy driver)" : "sdl_mixer"; }
    bool silent() const override { return false; }

    std::shared_ptr<PreparedSound> Prepare(std::vector<uint8_t> bytes, bool streaming, std::string& reason) override {
        std::erase_if(clips_, [](const std::weak_ptr<MixerClip>& w) { return w.expired(); });
        auto clip = std::make_shared<MixerClip>(*mix_);
        if (streaming) {
            clip->bytes = std::move(bytes);
            SDL_RWops* rw = SDL_RWFromConstMem(clip->bytes.data(), static_cast<int>(clip->bytes.size()));
            clip->music = rw ? mix_->LoadMUS_RW(rw, 1) : nullptr;
            if (!clip->music) {
                reason = std::string("the music decoder refused it: ") + Mix_GetError();
                return nullptr;
            }
        } else {
            SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
            clip->chunk = rw ? mix_->LoadWAV_RW(rw, 1) : nullptr;
            if (!clip->chunk) {
                reason = std::string("the decoder refused it: ") + Mix_GetError();
                return nullptr;
            }
        }
        clips_.push_back(clip);
        return clip;
    }

    uint32_t Play(const AudioClip& clip, float volume, float pitch, bool loop) override {
        auto* data = dynamic_cast<MixerClip*>(clip.prepared().get());
        if (!data) return 0;
        if (data->music) {
            // Streams ignore pitch: music always plays at its own speed.
            mix_->HaltMusic();
            mix_->VolumeMusic(MixVolume(volume));
            if (mix_->PlayMusic(data->music, loop ? -1 : 0) != 0) {
                Log::Debug("audio: music '{}' did not start: {}", clip.name(), Mix_GetError());
                return 0;
            }
            musicVoice_ = NextVoice();
            return musicVoice_;
        }
        Mix_Chunk* chunk = ChunkFor(*data, pitch);
        if (!chunk) return 0;
        int channel = FreeChannel();
        if (channel < 0) {
            Log::Debug("audio: all {} channels busy, '{}' not heard", channels_, clip.name());
            return 0;
        }
        mix_->Volume(channel, MixVolume(volume));
        if (mix_->PlayChannelTimed(channel, chunk, loop ? -1 : 0, -1) < 0) return 0;
        uint32_t voice = NextVoice();
        channelVoice_[static_cast<size_t>(channel)] = voice;
        voices_[voice] = channel;
        return voice;
    }

    void Stop(uint32_t voice) override {
        if (voice != 0 && voice == musicVoice_) {
            mix_->HaltMusic();
            musicVoice_ = 0;
            return;
        }
        int channel = ChannelOf(voice);
        if (channel >= 0) {
            mix_->HaltChannel(channel);
            channelVoice_[static_cast<size_t>(channel)] = 0;
        }
        voices_.erase(voice);
    }

    void SetPaused(uint32_t voice, bool paused) override {
        if (voice != 0 && voice == musicVoice_) {
            paused ? mix_->PauseMusic() : mix_->ResumeMusic();
            return;
        }
        int channel = ChannelOf(voice);
        if (channel < 0) return;
        paused ? mix_->Pause(channel) : mix_->Resume(channel);
    }

    void SetVolume(uint32_t voice, float volume) override {
        if (voice != 0 && voice == musicVoice_) {
            mix_->VolumeMusic(MixVolume(volume));
            return;
        }
        int channel = ChannelOf(voice);
        if (channel >= 0) mix_->Volume(channel, MixVolume(volume));
    }

private:
    uint32_t NextVoice() {
        if (++lastVoice_ == 0) ++lastVoice_;
        return lastVoice_;
    }

    // The channel still playing this voice; -1 once the channel went to another sound.
    int ChannelOf(uint32_t voice) const {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return -1;
        return channelVoice_[static_cast<size_t>(it->second)] == voice ? it->second : -1;
    }

    int FreeChannel() const {
        for (int c = 0; c < channels_; ++c)
            if (!mix_->Playing(c)) return c;
        return -1;
    }

    Mix_Chunk* ChunkFor(MixerClip& data, float pitch) {
        if (!data.chunk) return nullptr;
        int key = static_cast<int>(std::lround(pitch * 100.0f));
        if (key == 100 || key <= 0) return data.chunk;
        auto it = data.pitched.find(key);
        if (it != data.pitched.end()) return it->second;
        // The game changes pitch rarely: one copy per clip and pitch step is made and kept.
        Mix_Chunk* c = MakePitchedChunk(*data.chunk, kDeviceChannels, static_cast<float>(key) / 100.0f);
        if (!c) return data.chunk;
        // A pitch that varies per play must not pile up copies; dropping one stops it if it
        // still plays, which at worst cuts a rare sound short.
        if (data.pitched.size() >= kMaxPitchedCopies) {
            mix_->FreeChunk(data.pitched.begin()->second);
            data.pitched.erase(data.pitched.begin());
        }
        data.pitched[key] = c;
        return c;
    }

    const MixerLibrary* mix_ = nullptr;
    bool sdlAudio_ = false;
    bool deviceOpen_ = false;
    std::string driver_;
    int channels_ = 0;
    std::vector<uint32_t> channelVoice_;  // which voice each channel was last started for
    std::unordered_map<uint32_t, int> voices_;
    uint32_t musicVoice_ = 0;
    uint32_t lastVoice_ = 0;
    std::vector<std::weak_ptr<MixerClip>> clips_;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeSdlMixerAudioBackend(int channels, bool acceptDummyDriver, std::string& error) {
    auto backend = std::make_unique<SdlMixerAudioBackend>();
    if (!backend->Open(channels, acceptDummyDriver, error)) return nullptr;
    return backend;
}

}  // namespace engine
