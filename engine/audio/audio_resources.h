#pragma once

namespace engine {

// Lets content name sounds by resource path: Resources::Load<AudioClip>("sounds/click") and
// clip fields written as "sounds/click" in scenes and templates find <root>/sounds/click.wav
// (or .ogg) in the content roots. Call once at start-up, after AudioSystem::Start, since a
// clip is prepared for the audio backend of the moment it loads. Calling it again is harmless.
void RegisterAudioResources();

}  // namespace engine
