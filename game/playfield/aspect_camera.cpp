/*
 * Sizes the main camera's view in Start from the drawn width of map and the screen's pixel size;
 * nothing here follows a later change of either.
 */
#include "game/playfield/aspect_camera.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/aabb_2d.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"

namespace game {

float AspectCamera::OrthographicSizeFor(float worldWidth, int screenWidth, int screenHeight) {
    // For example, 10 units on a 1000 x 2000 screen give 10 / 1000 x 2000 x 0.5 = 10, which shows
    // 20 units of height.
    return worldWidth / static_cast<float>(screenWidth) * static_cast<float>(screenHeight) * 0.5f;
}

void AspectCamera::Start() {
    engine::Camera* camera = engine::Camera::main();
    engine::Aabb2D drawn;
    // The last test also fills drawn, which the size below is worked out from.
    if (!camera || !map || !map->GetWorldBounds(drawn)) {
        // Nothing to fit, or nothing to fit it to: the camera keeps its authored size.
        engine::Log::Warning("AspectCamera on '{}': {}", gameObject()->name(),
                             !camera ? "the scene has no main camera" : "'map' shows no sprite to fit the view to");
        return;
    }
    int width = 0, height = 0;
    engine::RenderSystem::Get().GetScreenSize(width, height);
    camera->orthographicSize = OrthographicSizeFor(drawn.size().x, width, height);
}

}  // namespace game
