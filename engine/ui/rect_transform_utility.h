#pragma once
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

namespace engine {

class Camera;
class RectTransform;

// Screen points (pixels from the bottom-left) against UI rectangles. `camera` is the canvas's
// event camera: null for screen overlays, whose space is the screen itself.
class RectTransformUtility {
public:
    // The point in the rectangle's local space (pivot at the origin); false when the camera
    // cannot see it.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* camera,
                                                   Vector2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* camera,
                                                   Vector3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint, const Camera* camera);
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);
};

}  // namespace engine
