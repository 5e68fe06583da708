#pragma once
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/serial/reflect.h"

namespace game {

// The game's one sound-effect player: a bank of named clips and one audio source that plays
// them as overlapping one-shots. Everything that makes a sound goes through the live player
// (SoundBase::Instance), so the "Sound" switch, which sets this source's volume to 0 or 1,
// silences all of it at once. The player rides on the main camera.
class SoundBase : public engine::Behaviour {
public:
    using Clip = std::shared_ptr<engine::AudioClip>;
    using Clips = std::vector<Clip>;

    // authored: the bank. A clip left empty is filled from the generated sounds of the same
    // name ("sounds/click"; lists from "sounds/pops1", "sounds/pops2", ... while they exist).
    Clip click;
    Clips selecting;
    Clips pops;
    Clip appearStipedColorBomb;
    Clips complete;
    Clip shovel;
    Clips swish;
    Clips drop;
    Clip alert;
    Clip timeOut;
    Clips star;
    Clips gameOver;
    Clip cash;
    Clips destroy;
    Clip boostBomb;
    Clip boostColorReplace;
    Clip explosion;
    Clip getStarIngr;
    Clip strippedExplosion;
    Clip block_destroy;
    Clip wrongMatch;
    Clip noMatch;
    Clip appearPackage;
    Clip destroyPackage;
    Clip colorBombExpl;
    Clip iceCrack;
    // The source every effect plays on; the one on this object (added if missing) when unset.
    engine::Ref<engine::AudioSource> audioSource;

    // The live player; null when there is none (tests, tools), and then nothing plays.
    inline static engine::Ref<SoundBase> Instance;

    // lifecycle
    void Awake() override;
    void OnDestroy() override;

    // Plays the clip once on the player's source, over whatever already plays. A null clip
    // plays nothing.
    void PlaySound(const Clip& clip);
    // One clip of the list, picked uniformly, on the live player; an empty list or no live
    // player plays nothing. The pick uses its own random stream so sounds never shift the
    // gameplay sequence of a seeded run.
    static void PlaySoundsRandom(const Clips& clips);

    // Sets the source's volume from the stored "Sound" switch (0 or 1). The player controller
    // and the settings toggle call it; the player also applies it itself when created, so the
    // volume is right whichever of them the scene creates first.
    void ApplySoundSetting();

private:
    void FillBankFromGeneratedSounds();
    void AttachToMainCamera();
};

}  // namespace game

REFLECT(game::SoundBase, click, selecting, pops, appearStipedColorBomb, complete, shovel, swish, drop, alert, timeOut,
        star, gameOver, cash, destroy, boostBomb, boostColorReplace, explosion, getStarIngr, strippedExplosion,
        block_destroy, wrongMatch, noMatch, appearPackage, destroyPackage, colorBombExpl, iceCrack, audioSource)
