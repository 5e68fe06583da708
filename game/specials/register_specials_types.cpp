#include "game/specials/register_specials_types.h"

#include "engine/core/component_type.h"
#include "game/specials/touch_counter.h"

namespace game {

void RegisterSpecialsTypes() { engine::ComponentTypeOf<TouchCounter>(); }

}  // namespace game
