#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/serial/reflect.h"

namespace game {

// Keeps an object facing a target while it circles it slowly about the world up axis through
// the target, once per physics step.
class RotateAround : public engine::Behaviour {
public:
    static constexpr float kDegreesPerSecond = 4.0f;

    // authored
    engine::Ref<engine::Transform> target;

    // lifecycle
    void FixedUpdate() override;
};

}  // namespace game

REFLECT(game::RotateAround, target)
