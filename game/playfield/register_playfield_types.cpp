#include "game/playfield/register_playfield_types.h"

#include "engine/core/component_type.h"
#include "engine/physics/edge_collider_2d.h"
#include "game/playfield/aspect_camera.h"
#include "game/playfield/back_camera_fix.h"
#include "game/playfield/camera_2d_follow.h"
#include "game/playfield/game_layers.h"
#include "game/playfield/level_direction.h"
#include "game/playfield/level_layout.h"
#include "game/playfield/level_settings.h"

namespace game {

void RegisterPlayfieldTypes() {
    NameGameLayers();
    engine::ComponentTypeOf<LevelSettings>();
    // The outline object's walls: level scenes name it beside LevelSettings.
    engine::ComponentTypeOf<engine::EdgeCollider2D>();
    engine::ComponentTypeOf<Camera2DFollow>();
    engine::ComponentTypeOf<AspectCamera>();
    engine::ComponentTypeOf<BackCameraFix>();
    // Named by its "type" in content; referenced so the static library keeps its registration.
    engine::TypeOf<LevelLayout>();
    engine::TypeOf<PlacedItem>();
    engine::TypeOf<PlacedGenerator>();
    // Written into a level scene by its layout when the level is played upwards.
    engine::ComponentTypeOf<LevelDirection>();
}

}  // namespace game
