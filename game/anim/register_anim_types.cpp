/*
 * Requests the type of each animation component, which registers it before a scene looks it up.
 */
#include "game/anim/register_anim_types.h"

#include "engine/core/component_type.h"
#include "game/anim/rotate_around.h"
#include "game/anim/transform_tween_parameters.h"

namespace game {

void RegisterAnimTypes() {
    engine::ComponentTypeOf<RotateAround>();
    engine::ComponentTypeOf<TransformTweenParameters>();
}

}  // namespace game
