/*
 * Draws a random number each frame, even when no animator was found, and triggers the blink on
 * high draws.
 */
#include "game/specials/diamond_animation.h"

#include "engine/core/random.h"

namespace game {

void DiamondAnimation::Awake() {
    if (!anim) anim = GetComponent<engine::Animator>();
}

void DiamondAnimation::Update() {
    if (engine::Random::value() > kBlinkAbove && anim) anim->SetTrigger(kBlinkTrigger);
}

}  // namespace game
