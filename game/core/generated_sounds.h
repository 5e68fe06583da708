#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace game {

// The sounds the build synthesises into <content>/sounds, found by name. The players use
// these to fill any clip their scene leaves unset, so a scene needs no list of sound paths.

// "sounds/<name>", or null when the content has no such sound (without a log line: absent
// optional sounds are normal). A file that is there but cannot be played is logged.
std::shared_ptr<engine::AudioClip> LoadGeneratedSound(std::string_view name);

// "sounds/<name>1", "sounds/<name>2", ... up to the first number that is missing.
std::vector<std::shared_ptr<engine::AudioClip>> LoadGeneratedSoundList(std::string_view name);

}  // namespace game
