#pragma once
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/serial/reflect.h"

namespace game {

// Drives the effects of the colour-mix boost animation through its animation events (a sound
// when it comes on, another when the colours start to mix, the selection burst and a bang at
// the explosion) and hands the level back to play when the animation finishes.
class ColorMix : public engine::Behaviour {
public:
    static constexpr std::string_view kSelectionEffect = "Prefabs/Effects/bomb_selection";
    static constexpr std::string_view kBoomEffect = "Prefabs/Effects/boom";
    // Each effect is removed this long after it was made.
    static constexpr float kEffectSeconds = 0.5f;

    // lifecycle
    void OnEnable() override;

    // Animation events.
    void StartAction();
    void Explosion();
    // The level is played again, the boom shows where the animation was and the animation's
    // object goes.
    void OnFinish();

    // Registers the animation events by name.
    static void RegisterEvents();

private:
    void ShowEffect(std::string_view resource);
};

}  // namespace game

REFLECT(game::ColorMix)
