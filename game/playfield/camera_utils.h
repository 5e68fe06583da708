#pragma once
#include "engine/core/vector2.h"
#include "engine/render/rect.h"

namespace engine {
class Camera;
}

namespace game {

// World rectangles of a camera's view, for code that asks what the player can see.
class CameraUtils {
public:
    // The world rectangle between the viewport corners (0, 0) and (1, 1), both taken at the
    // camera's near clip distance: x, y from the first corner, width and height as the
    // differences (negative for a camera turned upside down).
    static engine::Rect GetCameraWorldRect(const engine::Camera& cam);
    // The bottom-left corner of the view: a falling piece is gone once it is at or below its y.
    static engine::Vector2 GetCameraWorldBottomBorder(const engine::Camera& cam);
};

}  // namespace game
