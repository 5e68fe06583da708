/*
 * Keeps one looping audio source alive across scenes and switches its clip by scene name. Awake
 * settles which player is the live one, then sets up the source, subscribes to scene loads and
 * starts the first loop. Later scene loads reread the volume setting and go through PlayLoopFor,
 * which leaves a matching loop running.
 */
#include "game/core/music_base.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "game/core/generated_sounds.h"
#include "game/core/stored_settings.h"

namespace game {
namespace {

// Matches "level" anywhere in the name, case-sensitively, so the bare "level" counts as well as
// "level12".
bool IsLevelScene(std::string_view sceneName) { return sceneName.find("level") != std::string_view::npos; }

std::string ActiveSceneName() { return engine::SceneManager::GetActiveScene().name(); }

}  // namespace

void MusicBase::Awake() {
    if (!transform()->parent()) transform()->SetLocalPosition({0, 0, 0});
    if (Instance && Instance.get() != this) {
        // The music of the first player goes on uninterrupted; this copy only runs its
        // Awake/OnEnable and its object goes at the end of the frame.
        engine::Destroy(gameObject());
        // Leaving here keeps source_ null, so the playback methods do nothing on this copy, and it
        // never subscribes to scene loads.
        return;
    }
    Instance = this;
    if (!transform()->parent()) engine::DontDestroyOnLoad(gameObject());

    engine::AudioSource* own = GetComponent<engine::AudioSource>();
    if (!own) {
        own = gameObject()->AddComponent<engine::AudioSource>();
        // Playback is left to PlayLoopFor, once the clip and volume are set.
        own->playOnAwake = false;
    }
    own->loop = true;
    source_ = own;
    if (music.empty()) music = {LoadGeneratedSound("music_map"), LoadGeneratedSound("music_level")};

    engine::SceneManager::sceneLoaded().Add(this, &MusicBase::OnSceneLoaded);
    // Volume comes before playback, so a loop does not start audibly with the switch off.
    ApplyMusicSetting();
    PlayLoopFor(ActiveSceneName());
}

void MusicBase::OnDestroy() {
    engine::SceneManager::sceneLoaded().Remove(this, &MusicBase::OnSceneLoaded);
    // A discarded copy is destroyed too; without this test it would clear the reference to the
    // live player.
    if (Instance.get() == this) Instance.Reset();
}

MusicBase::Clip MusicBase::LoopFor(std::string_view sceneName) const {
    const size_t wanted = IsLevelScene(sceneName) ? 1 : 0;
    if (wanted < music.size() && music[wanted]) return music[wanted];
    // Fewer loops than authored scenes need: any loop beats silence.
    for (const Clip& clip : music)
        if (clip) return clip;
    return nullptr;
}

void MusicBase::PlayLoopFor(std::string_view sceneName) {
    if (!source_) return;
    Clip clip = LoopFor(sceneName);
    if (!clip) {
        // The flag is never cleared, so each player warns once, not on every scene load.
        if (!reportedNoClip_) engine::Log::Warning("MusicBase on '{}' has no music to play", gameObject()->name());
        reportedNoClip_ = true;
        return;
    }
    // The same loop carries on across scenes of the same kind instead of starting over.
    if (source_->clip == clip && source_->isPlaying()) return;
    source_->clip = clip;
    source_->Play();
}

void MusicBase::OnSceneLoaded(const std::string& sceneName) {
    ApplyMusicSetting();
    PlayLoopFor(sceneName);
}

void MusicBase::EnsurePlaying() {
    // Asks only whether the source is playing, not which clip it holds.
    if (source_ && !source_->isPlaying()) PlayLoopFor(ActiveSceneName());
}

void MusicBase::Stop() {
    if (source_) source_->Stop();
}

void MusicBase::Restart() {
    if (!source_) return;
    // The clip stays null until PlayLoopFor has found one, so the choice is tried again here;
    // otherwise the current clip is replayed without looking at the scene.
    if (!source_->clip) {
        PlayLoopFor(ActiveSceneName());
        return;
    }
    source_->Play();
}

void MusicBase::ApplyMusicSetting() {
    if (source_) source_->volume = static_cast<float>(prefs::ReadSwitch(prefs::kMusic));
}

}  // namespace game
