#include "engine/audio/audio_backend.h"

namespace engine {
namespace {

// Plays nothing and fails at nothing: headless runs and machines without a sound device.
// What was requested still reaches the audio log.
class SilentAudioBackend final : public AudioBackend {
public:
    std::string_view name() const override { return "silent"; }
    bool silent() const override { return true; }
    std::shared_ptr<PreparedSound> Prepare(std::vector<uint8_t>, bool, std::string&) override { return nullptr; }
    uint32_t Play(const AudioClip&, float, float, bool) override { return ++lastVoice_ ? lastVoice_ : ++lastVoice_; }
    void Stop(uint32_t) override {}
    void SetPaused(uint32_t, bool) override {}
    void SetVolume(uint32_t, float) override {}

private:
    uint32_t lastVoice_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeSilentAudioBackend() { return std::make_unique<SilentAudioBackend>(); }

}  // namespace engine
