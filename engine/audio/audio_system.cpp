/*
 * Owns the one backend that sounds go to, lists the sources and drives them. Once installed, the
 * clock advances every registered source by the unscaled frame time; listener changes and music
 * claims go out over the same list. A change of backend makes the registered sources drop their
 * handles first, and backend() fills an empty place with the silent one, so its callers need no
 * null check.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sdl/sdl_mixer_audio_backend.h"
#include "engine/core/engine_system.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/system_order.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// Moves every source's playback clock at the start of each frame.
class AudioClock final : public EngineSystem {
public:
    int systemOrder() const override { return system_order::kAudioClock; }
    void OnFrameBegin() override;
};

struct SystemState {
    std::unique_ptr<AudioBackend> backend;
    // Not owned: a source has to take itself out before it goes, as its destructor does.
    std::vector<AudioSource*> sources;
    AudioClock clock;
};

// Never destroyed: sources destroyed during static destruction still unregister here.
SystemState& S() {
    static SystemState* state = new SystemState();
    return *state;
}

void AudioClock::OnFrameBegin() {
    const double seconds = Time::unscaledDeltaTime();
    // Advance must not register or unregister a source, as that would change the list under this
    // loop.
    for (AudioSource* source : S().sources) source->Advance(seconds);
}

// The voices of the old backend mean nothing to the new one.
void ReplaceBackend(std::unique_ptr<AudioBackend> next) {
    SystemState& s = S();
    // Done before the old backend is destroyed. Voice numbers can start again from 1 in the new
    // one, so a kept handle could stop or pause some other sound there.
    for (AudioSource* source : s.sources) source->ForgetVoices();
    s.backend = std::move(next);
}

}  // namespace

void AudioSystem::Install() { Runtime::Get().AddSystem(&S().clock); }

void AudioSystem::Start(const AudioOptions& options) {
    if (options.headless) {
        ReplaceBackend(MakeSilentAudioBackend());
        Log::Info("audio: headless, sounds are logged and not played");
        return;
    }
    ReplaceBackend(nullptr);  // a device already open closes before it is opened again
    std::string error;
    if (auto device = MakeSdlMixerAudioBackend(options.channels, options.acceptDummyDriver, error)) {
        Log::Info("audio: playing through {}", device->name());
        ReplaceBackend(std::move(device));
        return;
    }
    Log::Info("audio: no sound device ({}); sounds are logged and not played", error);
    ReplaceBackend(MakeSilentAudioBackend());
}

void AudioSystem::Shutdown() { ReplaceBackend(MakeSilentAudioBackend()); }

void AudioSystem::UseBackend(std::unique_ptr<AudioBackend> backend) {
    ReplaceBackend(backend ? std::move(backend) : MakeSilentAudioBackend());
}

bool AudioSystem::silent() { return backend().silent(); }

std::string_view AudioSystem::backendName() { return backend().name(); }

AudioBackend& AudioSystem::backend() {
    SystemState& s = S();
    if (!s.backend) s.backend = MakeSilentAudioBackend();
    return *s.backend;
}

void AudioSystem::Register(AudioSource* source) {
    auto& sources = S().sources;
    // A source listed twice would have its clock moved twice a frame.
    if (std::find(sources.begin(), sources.end(), source) == sources.end()) sources.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) { std::erase(S().sources, source); }

void AudioSystem::ApplyListener() {
    for (AudioSource* source : S().sources) source->ApplyListener();
}

// Every registered source is told, the claiming one included, so a caller claims before it starts
// its own stream.
void AudioSystem::ClaimMusic(AudioSource* /*source*/) {
    for (AudioSource* s : S().sources) s->StopStreams();
}

}  // namespace engine
