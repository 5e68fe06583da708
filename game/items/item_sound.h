#pragma once
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/serial/reflect.h"
#include "game/items/i_poolable.h"

namespace game {

class SoundBase;

// An item's own sounds: a knock when it lands hard, the note of its place in a chain, a pop
// when it is destroyed and a sound when it appears. All of them play on the game's sound
// player, so the "Sound" switch silences them too; without a player nothing plays.
class ItemSound : public engine::Behaviour, public IPoolable {
public:
    using Clips = std::vector<std::shared_ptr<engine::AudioClip>>;
    // Landing faster than this (units per second) knocks.
    static constexpr float kHitSpeed = 4.0f;
    static constexpr float kSelectionWaitSeconds = 2.0f;

    // authored
    Clips hitSounds;
    Clips selection;  // one note per place in a chain
    Clips destroySounds;
    Clips appearSounds;

    engine::Ref<engine::Rigidbody2D> rb;
    // Set for 2 s after a selection note.
    bool waitSound = false;
    // The sound player, looked up when first needed.
    engine::Ref<SoundBase> soundBase;

    // lifecycle
    void Awake() override;
    void OnCollisionEnter2D(engine::Collision2D& collision) override;

    // The note for place `i` of a chain (clamped to the notes there are).
    void SelectionSound(int i);
    // One destroy pop, picked at random.
    void DestroySound();

    // IPoolable: while the game runs, one appear sound picked at random.
    void OnGetFromPool(engine::Vector2 position) override;

private:
    SoundBase* Player();
    void EndWaitSound() { waitSound = false; }
};

}  // namespace game

REFLECT(game::ItemSound, hitSounds, selection, destroySounds, appearSounds)
