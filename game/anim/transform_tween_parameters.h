#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/serial/reflect.h"

namespace game {

// Two places set in the scene, where a tween that moves an object begins and ends. The
// tweens read them; the component itself does nothing.
class TransformTweenParameters : public engine::Behaviour {
public:
    // authored
    engine::Ref<engine::Transform> startTransform;
    engine::Ref<engine::Transform> endTransform;
};

}  // namespace game

REFLECT(game::TransformTweenParameters, startTransform, endTransform)
