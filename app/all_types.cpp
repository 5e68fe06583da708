/*
 * Registers the engine's and the game's types in one pass: two components directly, the rest
 * through one function per module.
 */
#include "app/all_types.h"

#include "engine/audio/audio_source.h"
#include "engine/core/component_type.h"
#include "engine/core/transform.h"
#include "engine/render/register_render_types.h"
#include "engine/ui/register_ui_types.h"
#include "game/anim/register_anim_types.h"
#include "game/core/register_core_types.h"
#include "game/items/register_item_types.h"
#include "game/playfield/register_playfield_types.h"
#include "game/selection/register_selection_types.h"
#include "game/specials/register_specials_types.h"

namespace app {

void RegisterAllTypes() {
    engine::ComponentTypeOf<engine::Transform>();
    engine::ComponentTypeOf<engine::AudioSource>();
    engine::RegisterRenderTypes();
    // Level and map scenes carry their interface (canvases, texts, buttons) as content.
    engine::RegisterUiTypes();
    // A new game module needs its own call in this list; content can create by name only what has
    // been registered by then.
    game::RegisterCoreTypes();
    game::RegisterItemTypes();
    game::RegisterPlayfieldTypes();
    game::RegisterSelectionTypes();
    game::RegisterAnimTypes();
    game::RegisterSpecialsTypes();
}

}  // namespace app
