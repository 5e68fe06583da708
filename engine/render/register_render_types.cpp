/*
 * Names each render component type to the type registry and hands the resource system one loader
 * function for textures and one for sprites.
 */
#include "engine/render/register_render_types.h"

#include "engine/core/component_type.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/sprite_loader.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprite_shape_controller.h"
#include "engine/render/sprite_shape_renderer.h"
#include "engine/serial/resources.h"

namespace engine {

// The values ComponentTypeOf returns are dropped, as the calls are made for their effect. A
// component that content must find by name needs its own line here.
void RegisterRenderTypes() {
    ComponentTypeOf<SpriteRenderer>();
    ComponentTypeOf<SpriteMask>();
    ComponentTypeOf<Camera>();
    ComponentTypeOf<LineRenderer>();
    ComponentTypeOf<ParticleSystem>();
    ComponentTypeOf<ParticleSystemRenderer>();
    ComponentTypeOf<SpriteShapeController>();
    ComponentTypeOf<SpriteShapeRenderer>();
    // Loaders are keyed by the resource type given as the template argument.
    Resources::RegisterLoader<Texture2D>(&LoadTextureResource);
    Resources::RegisterLoader<Sprite>(&LoadSpriteResource);
}

}  // namespace engine
