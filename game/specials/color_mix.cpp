/*
 * Answers an animation's named events with sounds and short-lived effects, and ends by destroying
 * its own object. Sounds go through the shared player and effects through one loader; where either
 * is missing, that step is skipped and the rest still runs.
 */
#include "game/specials/color_mix.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/method_registry.h"
#include "engine/core/quaternion.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/serial/object_template.h"
#include "engine/serial/resources.h"
#include "game/core/game_state.h"
#include "game/core/level_manager.h"
#include "game/core/sound_base.h"

namespace game {
namespace {

// Takes the clip as a member pointer, so it is read from the player only after the null check.
void Play(SoundBase::Clip SoundBase::*clip) {
    if (SoundBase* player = SoundBase::Instance.get()) player->PlaySound(player->*clip);
}

}  // namespace

void ColorMix::RegisterEvents() {
    engine::MethodRegistry::Register("StartAction", &ColorMix::StartAction);
    engine::MethodRegistry::Register("Explosion", &ColorMix::Explosion);
    engine::MethodRegistry::Register("OnFinish", &ColorMix::OnFinish);
}

void ColorMix::OnEnable() { Play(&SoundBase::boostBomb); }

void ColorMix::StartAction() { Play(&SoundBase::boostColorReplace); }

void ColorMix::Explosion() {
    ShowEffect(kSelectionEffect);
    Play(&SoundBase::explosion);
}

void ColorMix::OnFinish() {
    // The status changes even if the effect cannot load.
    if (LevelManager* level = LevelManager::THIS.get()) level->SetGameStatus(GameState::Playing);
    ShowEffect(kBoomEffect);
    engine::Destroy(gameObject());
}

void ColorMix::ShowEffect(std::string_view resource) {
    // A missing resource has been reported by the loader; the animation goes on without it.
    const auto effect = engine::Resources::Load<engine::ObjectTemplate>(resource);
    if (!effect) return;
    // No parent is passed, so the boom outlasts this object, which OnFinish destroys right after
    // making it.
    if (engine::GameObject* made = engine::Instantiate(*effect, transform()->position(), engine::Quaternion::identity()))
        engine::Destroy(made, kEffectSeconds);
}

}  // namespace game
