/*
 * Converts points between the playfield's world and canvas rectangles, in both directions. Each
 * direction first asks whether the canvas is drawn over the screen; if so, the point passes
 * through the camera's screen pixels, otherwise world coordinates are used directly.
 */
#include "game/core/canvas_position.h"

#include "engine/core/game_object.h"
#include "engine/core/vector3.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace game {
namespace {

bool DrawnOverTheScreen(const engine::Canvas& canvas) {
    // The root canvas decides, so a nested canvas's own renderMode is not consulted.
    const engine::Canvas* root = canvas.rootCanvas();
    // A camera canvas without its camera is drawn as an overlay too.
    return root->renderMode == engine::RenderMode::ScreenSpaceOverlay ||
           (root->renderMode == engine::RenderMode::ScreenSpaceCamera && !root->worldCamera);
}

}  // namespace

engine::Vector2 WorldToCanvasPosition(engine::Vector2 world, const engine::Canvas& canvas,
                                      const engine::Camera& camera) {
    const engine::Transform* space = canvas.transform();
    engine::Vector3 point{world.x, world.y, space->position().z};
    if (DrawnOverTheScreen(canvas)) {
        // An overlay's world is the screen in pixels.
        const engine::Vector3 screen = camera.WorldToScreenPoint({world.x, world.y, 0.0f});
        // Only x and y come from the screen; z stays at the canvas's own depth, level with its
        // pivot.
        point = {screen.x, screen.y, space->position().z};
    }
    const engine::Vector3 local = space->InverseTransformPoint(point);
    return {local.x, local.y};
}

engine::Vector2 CanvasToWorldPosition(const engine::RectTransform& widget, const engine::Camera& camera) {
    const engine::Vector3 at = widget.position();
    const engine::Canvas* canvas = widget.gameObject()->GetComponentInParent<engine::Canvas>();
    // A widget with no canvas above it counts as lying in the world, so its position is returned
    // unconverted.
    if (!canvas || !DrawnOverTheScreen(*canvas)) return {at.x, at.y};
    const engine::Vector3 world = camera.ScreenToWorldPoint({at.x, at.y, 0.0f});
    return {world.x, world.y};
}

}  // namespace game
