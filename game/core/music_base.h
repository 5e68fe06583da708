#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/serial/reflect.h"

namespace game {

// The background music player. The first one created survives scene loads and keeps the
// music going from scene to scene; a player a later scene brings removes itself. It plays
// the map loop (music[0]) outside levels and the level loop (music[1]) in level scenes, and
// its volume follows the stored "Music" switch.
class MusicBase : public engine::Behaviour {
public:
    using Clip = std::shared_ptr<engine::AudioClip>;

    // authored: at least two loops, map then level. Left empty, the generated "music_map"
    // and "music_level" are used.
    std::vector<Clip> music;

    // The live player; null when there is none.
    inline static engine::Ref<MusicBase> Instance;

    // lifecycle
    void Awake() override;
    void OnDestroy() override;

    // Starts the loop that belongs to the active scene unless it is already playing; the
    // level controller calls it when a scene starts.
    void EnsurePlaying();
    // Game over and the end-of-level bonus stop the music; continuing restarts it.
    void Stop();
    // From the beginning, whatever plays now (the player controller does this on focus changes,
    // whatever the "Music" switch says; the volume keeps it silent when off).
    void Restart();
    // Volume 0 or 1 from the stored "Music" switch.
    void ApplyMusicSetting();

    // The loop for a scene: music[1] for level scenes, music[0] for the rest; null when the
    // player has no clip for it.
    Clip LoopFor(std::string_view sceneName) const;
    engine::AudioSource* source() const { return source_.get(); }

private:
    void OnSceneLoaded(const std::string& sceneName);
    void PlayLoopFor(std::string_view sceneName);

    engine::Ref<engine::AudioSource> source_;
    bool reportedNoClip_ = false;
};

}  // namespace game

REFLECT(game::MusicBase, music)
