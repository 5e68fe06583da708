#include "game/core/sound_base.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "game/core/generated_sounds.h"
#include "game/core/stored_settings.h"

namespace game {

void SoundBase::Awake() {
    if (Instance && Instance.get() != this) {
        // A scene brought a second player. The first one stays; this one's object goes at the
        // end of the frame, after its Awake and OnEnable, as the rest of the game expects.
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    AttachToMainCamera();
    if (!audioSource) {
        engine::AudioSource* own = GetComponent<engine::AudioSource>();
        if (!own) {
            own = gameObject()->AddComponent<engine::AudioSource>();
            own->playOnAwake = false;
        }
        audioSource = own;
    }
    FillBankFromGeneratedSounds();
    ApplySoundSetting();
}

void SoundBase::OnDestroy() {
    if (Instance.get() == this) Instance.Reset();
}

void SoundBase::AttachToMainCamera() {
    if (transform()->parent()) return;
    engine::GameObject* camera = engine::Runtime::Get().FindWithTag("MainCamera");
    // Riding on its own object, or on a camera below it, would make a loop of parents.
    if (!camera || camera == gameObject() || camera->transform()->IsChildOf(transform())) return;
    transform()->SetParent(camera->transform(), false);
    transform()->SetLocalPosition({0, 0, 0});
}

void SoundBase::FillBankFromGeneratedSounds() {
    // The bank's field names are the generated sounds' names, so the reflected field list
    // says what to look for.
    for (const engine::FieldInfo& field : engine::TypeOf<SoundBase>().fields) {
        void* slot = field.Locate(static_cast<void*>(this));
        if (field.valueType == typeid(Clip)) {
            auto& clip = *static_cast<Clip*>(slot);
            if (!clip) clip = LoadGeneratedSound(field.name);
        } else if (field.valueType == typeid(Clips)) {
            auto& clips = *static_cast<Clips*>(slot);
            if (clips.empty()) clips = LoadGeneratedSoundList(field.name);
        }
    }
}

void SoundBase::ApplySoundSetting() {
    if (audioSource) audioSource->volume = static_cast<float>(prefs::ReadSwitch(prefs::kSound));
}

void SoundBase::PlaySound(const Clip& clip) {
    if (!clip || !audioSource) return;
    audioSource->PlayOneShot(clip);
}

void SoundBase::PlaySoundsRandom(const Clips& clips) {
    if (clips.empty() || !Instance) return;
    const int pick = engine::Random::Stream("sound").Range(0, static_cast<int>(clips.size()));
    Instance->PlaySound(clips[static_cast<size_t>(pick)]);
}

}  // namespace game
