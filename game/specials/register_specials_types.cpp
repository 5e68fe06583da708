#include "game/specials/register_specials_types.h"

#include "engine/core/component_type.h"
#include "game/specials/explosion_wave_effect.h"
#include "game/specials/flower_fly.h"
#include "game/specials/move_wave.h"
#include "game/specials/striped.h"
#include "game/specials/touch_counter.h"

namespace game {

void RegisterSpecialsTypes() {
    engine::ComponentTypeOf<MoveWave>();
    engine::ComponentTypeOf<ExplosionWaveEffect>();
    engine::ComponentTypeOf<TouchCounter>();
    engine::ComponentTypeOf<Striped>();
    engine::ComponentTypeOf<FlowerFly>();
    engine::TypeOf<StripedLooks>();
}

}  // namespace game
