/*
 * Asks the engine for the component type of five selection classes in turn; no call uses the
 * result of another, so their order carries no dependency here.
 */
#include "game/selection/register_selection_types.h"

#include "engine/core/component_type.h"
#include "game/selection/animation_item.h"
#include "game/selection/selection_manager.h"
#include "game/selection/tip_show.h"
#include "game/selection/tips_manager.h"
#include "game/selection/touch_blocker.h"

namespace game {

void RegisterSelectionTypes() {
    engine::ComponentTypeOf<AnimationItem>();
    engine::ComponentTypeOf<SelectionManager>();
    engine::ComponentTypeOf<TouchBlocker>();
    engine::ComponentTypeOf<TipsManager>();
    engine::ComponentTypeOf<TipShow>();
}

}  // namespace game
