#include "engine/audio/audio_resources.h"

#include "engine/audio/audio_clip.h"
#include "engine/serial/resources.h"

namespace engine {

void RegisterAudioResources() {
    Resources::RegisterLoader<AudioClip>([](const std::string& path, Error& err) -> std::shared_ptr<AudioClip> {
        std::string file = Resources::Locate(path, ".wav");
        if (file.empty()) file = Resources::Locate(path, ".ogg");
        if (file.empty()) {
            err = Error{path, "", "no such sound (looked for .wav and .ogg in the content roots)"};
            return nullptr;
        }
        // Load has already said why in the log; the error keeps the resource path with it.
        auto clip = AudioClip::Load(file);
        if (!clip) err = Error{file, "", "not a sound the audio system can play"};
        return clip;
    });
}

}  // namespace engine
