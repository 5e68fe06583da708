/*
 * Asks the camera for the world positions of viewport corners at its near clip distance and keeps
 * only x and y; the rectangle matches the view only while the camera is not rolled.
 */
#include "game/playfield/camera_utils.h"

#include "engine/render/camera.h"

namespace game {

engine::Rect CameraUtils::GetCameraWorldRect(const engine::Camera& cam) {
    const engine::Vector3 from = cam.ViewportToWorldPoint({0.0f, 0.0f, cam.nearClipPlane});
    const engine::Vector3 to = cam.ViewportToWorldPoint({1.0f, 1.0f, cam.nearClipPlane});
    return {from.x, from.y, to.x - from.x, to.y - from.y};
}

engine::Vector2 CameraUtils::GetCameraWorldBottomBorder(const engine::Camera& cam) {
    const engine::Vector3 corner = cam.ViewportToWorldPoint({0.0f, 0.0f, cam.nearClipPlane});
    return {corner.x, corner.y};
}

}  // namespace game
