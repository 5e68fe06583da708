/*
 * Plays an item's clips through the shared sound player, which each sound path first obtains from
 * Player() and without which it stays silent.
 */
#include "game/items/item_sound.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/physics/collision_2d.h"
#include "game/core/sound_base.h"

namespace game {

void ItemSound::Awake() { rb = GetComponent<engine::Rigidbody2D>(); }

SoundBase* ItemSound::Player() {
    if (!soundBase) soundBase = SoundBase::Instance.get();
    return soundBase.get();
}

void ItemSound::OnCollisionEnter2D(engine::Collision2D& /*collision*/) {
    if (!rb || rb->velocity().magnitude() <= kHitSpeed) return;
    if (Player()) SoundBase::PlaySoundsRandom(hitSounds);
}

void ItemSound::SelectionSound(int i) {
    if (!selection.empty() && Player()) {
        // With 3 notes, i = 5 plays the last and i = -1 the first.
        const int last = static_cast<int>(selection.size()) - 1;
        soundBase->PlaySound(selection[static_cast<size_t>(std::clamp(i, 0, last))]);
    }
    // Set even when no note could play.
    waitSound = true;
    // Dropping the pending call restarts the wait, so an earlier note's timer cannot clear the
    // flag too soon.
    CancelInvoke(&ItemSound::EndWaitSound);
    Invoke(&ItemSound::EndWaitSound, kSelectionWaitSeconds);
}

void ItemSound::DestroySound() {
    if (Player()) SoundBase::PlaySoundsRandom(destroySounds);
}

void ItemSound::OnGetFromPool(engine::Vector2 /*position*/) {
    if (engine::Application::isPlaying() && Player()) SoundBase::PlaySoundsRandom(appearSounds);
}

}  // namespace game
