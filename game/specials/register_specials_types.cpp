/*
 * Registers the component types of the special items with the engine, together with the clip
 * behaviour and the method that are looked up by name. RegisterSpecialsTypes is the single entry
 * point and calls the file's local helper last. The values returned by the type calls are dropped,
 * since they are made for their registering effect alone. A new special needs its header included
 * above and a line in one of the two functions.
 */
#include "game/specials/register_specials_types.h"

#include "engine/anim/animation_resources.h"
#include "engine/anim/timeline_clip_behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/method_registry.h"
#include "game/specials/bomb_explosion.h"
#include "game/specials/bomb_selection.h"
#include "game/specials/color_mix.h"
#include "game/specials/diamond.h"
#include "game/specials/diamond_animation.h"
#include "game/specials/explosion_wave_effect.h"
#include "game/specials/flower_fly.h"
#include "game/specials/gift_box.h"
#include "game/specials/item_fly_animation.h"
#include "game/specials/lightning.h"
#include "game/specials/move_wave.h"
#include "game/specials/multicolor.h"
#include "game/specials/spiral_bomb.h"
#include "game/specials/striped.h"
#include "game/specials/striped_arrow.h"
#include "game/specials/striped_effect.h"
#include "game/specials/stripes_wrapp_effect.h"
#include "game/specials/touch_counter.h"
#include "game/specials/transform_move_clip.h"

namespace game {
namespace {

// Multicolour items, their lightning, spiral bombs and the colour-mix boost animation.
void RegisterBombTypes() {
    engine::ComponentTypeOf<Multicolor>();
    engine::ComponentTypeOf<Lightning>();
    engine::ComponentTypeOf<SpiralBomb>();
    engine::ComponentTypeOf<ColorMix>();
    engine::ComponentTypeOf<BombExplosion>();
    engine::ComponentTypeOf<BombSelection>();
    ColorMix::RegisterEvents();
}

}  // namespace

void RegisterSpecialsTypes() {
    engine::ComponentTypeOf<MoveWave>();
    engine::ComponentTypeOf<ExplosionWaveEffect>();
    engine::ComponentTypeOf<TouchCounter>();
    engine::ComponentTypeOf<Striped>();
    engine::ComponentTypeOf<FlowerFly>();
    // Registered through TypeOf, unlike its neighbours: this one goes in as a plain type, not as a
    // component.
    engine::TypeOf<StripedLooks>();
    engine::ComponentTypeOf<StripedEffect>();
    engine::ComponentTypeOf<StripedArrow>();
    engine::ComponentTypeOf<StripesWrappEffect>();
    engine::ComponentTypeOf<ItemFlyAnimation>();
    engine::ComponentTypeOf<GiftBox>();
    engine::ComponentTypeOf<Diamond>();
    engine::ComponentTypeOf<DiamondAnimation>();
    // The diamond templates carry a director whose collection clip moves the diamond with a
    // custom track and counts it with a signal.
    engine::RegisterAnimationResources();
    // The key comes from the class's own constant, so changing kName changes the registered name
    // with it.
    engine::TimelineClipBehaviours::Register<TransformMoveClip>(TransformMoveClip::kName);
    // Here the key is a separate string: renaming the C++ method leaves it as it is, so whatever
    // refers to the method by this name depends on the text staying the same.
    engine::MethodRegistry::Register("OnAnimationFinished", &Diamond::OnAnimationFinished);
    RegisterBombTypes();
}

}  // namespace game
