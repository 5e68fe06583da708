#include "app/all_types.h"

#include "engine/audio/audio_source.h"
#include "engine/core/component_type.h"
#include "engine/core/transform.h"
#include "engine/render/render_components.h"
#include "engine/ui/ui_components.h"
#include "game/core/core_components.h"
#include "game/items/item_components.h"
#include "game/playfield/playfield_components.h"

namespace app {

void RegisterAllTypes() {
    engine::ComponentTypeOf<engine::Transform>();
    engine::ComponentTypeOf<engine::AudioSource>();
    engine::RegisterRenderComponents();
    // Level and map scenes carry their interface (canvases, texts, buttons) as content.
    engine::RegisterUiComponents();
    game::RegisterCoreComponents();
    game::RegisterItemComponents();
    game::RegisterPlayfieldComponents();
}

}  // namespace app
