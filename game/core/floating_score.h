#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/routine.h"
#include "engine/serial/reflect.h"

namespace game {

// The score pop-up's motion: each time it is switched on it rises `rise` canvas units and
// fades out over `duration` seconds, then switches itself off, which hands it back to the
// pool. It moves from wherever it is placed, also when that happens after it was switched on.
class FloatingScore : public engine::Behaviour {
public:
    // authored
    float rise = 90.0f;
    float duration = 0.8f;

    // lifecycle
    void OnEnable() override;

private:
    engine::Routine FloatAndFade();
    void SetAlpha(float alpha);
};

}  // namespace game

REFLECT(game::FloatingScore, rise, duration)
