#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class PreparedSound;

// A sound asset: a WAV or Ogg file (content/sounds/...) ready to play on an AudioSource.
// Short sounds are decoded into memory when loaded; long ones (music) are streamed from their
// compressed bytes while they play, so a few minutes of music do not cost tens of megabytes.
// Clips are shared: every source that plays one holds it.
class AudioClip {
public:
    enum class LoadType {
        Auto,        // stream clips of kStreamingSeconds or longer, decode the rest
        Decompress,  // decode the whole clip when loading
        Streaming,   // decode while playing; one streamed clip plays at a time
    };
    static constexpr double kStreamingSeconds = 10.0;

    // Null, with one line in the log naming the file and the reason, when the file is missing
    // or is not a WAV or Ogg sound the audio device can play. Never throws.
    static std::shared_ptr<AudioClip> Load(const std::string& path, LoadType type = LoadType::Auto);
    // A clip made from interleaved 16-bit samples (tools and tests make sounds in code).
    static std::shared_ptr<AudioClip> FromPcm16(std::string name, const std::vector<int16_t>& samples, int channels,
                                                int frequency, LoadType type = LoadType::Decompress);

    // The file name without folder and extension ("pop" for content/sounds/pop.wav).
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    float length() const { return static_cast<float>(length_); }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    int64_t samples() const { return samples_; }
    bool streaming() const { return streaming_; }

    // Playback data of the audio backend that loaded the clip (empty for the silent one).
    const std::shared_ptr<PreparedSound>& prepared() const { return prepared_; }

    AudioClip() = default;

private:
    static std::shared_ptr<AudioClip> FromBytes(std::string name, std::string path, std::vector<uint8_t> bytes,
                                                LoadType type);

    std::string name_;
    std::string path_;
    double length_ = 0;
    int frequency_ = 0;
    int channels_ = 0;
    int64_t samples_ = 0;
    bool streaming_ = false;
    std::shared_ptr<PreparedSound> prepared_;
};

}  // namespace engine
