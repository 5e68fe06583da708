#include "game/core/generated_sounds.h"

#include <string>

#include "engine/serial/resources.h"

namespace game {
namespace {

// A bank never holds more variants than this; the cap only guards the probing loop.
constexpr int kMaxVariants = 64;

bool SoundExists(const std::string& path) {
    return !engine::Resources::Locate(path, ".wav").empty() || !engine::Resources::Locate(path, ".ogg").empty();
}

}  // namespace

std::shared_ptr<engine::AudioClip> LoadGeneratedSound(std::string_view name) {
    std::string path = "sounds/" + std::string(name);
    if (!SoundExists(path)) return nullptr;
    return engine::Resources::Load<engine::AudioClip>(path);
}

std::vector<std::shared_ptr<engine::AudioClip>> LoadGeneratedSoundList(std::string_view name) {
    std::vector<std::shared_ptr<engine::AudioClip>> out;
    for (int i = 1; i <= kMaxVariants; ++i) {
        std::string path = "sounds/" + std::string(name) + std::to_string(i);
        if (!SoundExists(path)) break;
        // A broken file keeps its place as null, so "the second clip" stays the second.
        out.push_back(engine::Resources::Load<engine::AudioClip>(path));
    }
    return out;
}

}  // namespace game
