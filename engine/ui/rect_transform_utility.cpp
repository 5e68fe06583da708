/*
 * Converts screen points into the space of a UI rectangle and world points into screen points. The
 * hit test goes through the local conversion, and that through the world one, so a null rectangle
 * fails at that first step. With a null camera, screen and world x and y are the same numbers.
 */
#include "engine/ui/rect_transform_utility.h"

#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screen,
                                                              const Camera* camera, Vector3& world) {
    if (!rect) return false;
    const float z = rect->position().z;
    if (!camera) {
        world = {screen.x, screen.y, z};
        return true;
    }
    const Vector3 w = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    // Orthographic: the ray through the point is parallel to the view, so only x and y matter.
    world = {w.x, w.y, z};
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screen,
                                                              const Camera* camera, Vector2& local) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, world)) return false;
    const Vector3 p = rect->InverseTransformPoint(world);
    local = {p.x, p.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screen, const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screen, camera, local)) return false;
    const Rect r = rect->rect();
    // The test runs in local space, where the rectangle's own rotation and scale are already
    // undone. Edges count as inside, so a point on a border shared by two rectangles is in both.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 world) {
    if (!camera) return {world.x, world.y};
    const Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

}  // namespace engine
