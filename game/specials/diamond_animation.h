#pragma once
#include "engine/anim/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/serial/reflect.h"

namespace game {

// Makes a diamond's visual glint now and then: each frame, one chance in a hundred to fire
// the animator's "blink" trigger.
class DiamondAnimation : public engine::Behaviour {
public:
    static constexpr const char* kBlinkTrigger = "blink";
    static constexpr float kBlinkAbove = 0.99f;

    // authored
    engine::Ref<engine::Animator> anim;  // on the same object when unset

    // lifecycle
    void Awake() override;
    void Update() override;
};

}  // namespace game

REFLECT(game::DiamondAnimation, anim)
