/*
 * Maps points between world, viewport and screen space for a camera, and leaves registration and
 * drawing to RenderSystem. Viewport space is the hub: the screen-to-world conversions pass through
 * it in both directions. Sizes are queried on every call, so a changed target texture or screen
 * size takes effect at the next conversion.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/render_system.h"

namespace engine {

Camera::~Camera() {
    if (cameraIndex_ >= 0) RenderSystem::Get().UnregisterCamera(this);
}

void Camera::EngineEnable() { RenderSystem::Get().RegisterCamera(this); }
void Camera::EngineDisable() { RenderSystem::Get().UnregisterCamera(this); }

Camera* Camera::main() {
    Camera* best = nullptr;
    // Keeps the lowest sequence() among tagged cameras, so the result does not depend on the order
    // of the registered list.
    for (Camera* c : RenderSystem::Get().cameras())
        if (c->CompareTag("MainCamera") && (!best || c->sequence() < best->sequence())) best = c;
    return best;
}

std::vector<Camera*> Camera::allCameras() { return RenderSystem::Get().SortedCameras(); }

int Camera::pixelWidth() const {
    if (targetTexture) return targetTexture->width();
    int w = 0, h = 0;
    RenderSystem::Get().GetScreenSize(w, h);
    return w;
}

int Camera::pixelHeight() const {
    if (targetTexture) return targetTexture->height();
    int w = 0, h = 0;
    RenderSystem::Get().GetScreenSize(w, h);
    return h;
}

float Camera::aspect() const {
    const int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    // With orthographicSize 5 on a 720x1280 target, halfH is 5 and halfW 2.8125, so viewport (1,
    // 0.5) becomes the offset (2.8125, 0) before rotation.
    const float halfH = orthographicSize, halfW = orthographicSize * aspect();
    const Vector3 offset{(viewport.x * 2.0f - 1.0f) * halfW, (viewport.y * 2.0f - 1.0f) * halfH, viewport.z};
    return transform()->position() + transform()->rotation() * offset;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 local = Quaternion::Inverse(transform()->rotation()) * (world - transform()->position());
    const float halfH = orthographicSize, halfW = orthographicSize * aspect();
    // A view with no extent maps to the centre, 0.5, instead of dividing by zero.
    return {halfW != 0 ? local.x / halfW * 0.5f + 0.5f : 0.5f, halfH != 0 ? local.y / halfH * 0.5f + 0.5f : 0.5f,
            local.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    // Clamping to one pixel keeps the division finite when the target has no size.
    const float w = static_cast<float>(std::max(1, pixelWidth())), h = static_cast<float>(std::max(1, pixelHeight()));
    return {screen.x / w, screen.y / h, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    return {viewport.x * static_cast<float>(pixelWidth()), viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Aabb2D Camera::worldRect() const {
    Aabb2D box;
    const Vector3 corners[4] = {ViewportToWorldPoint({0, 0, 0}), ViewportToWorldPoint({1, 0, 0}),
                                ViewportToWorldPoint({1, 1, 0}), ViewportToWorldPoint({0, 1, 0})};
    // The box stays axis-aligned, so a rotated camera gets more than its exact view: a 10x10 view
    // turned 45 degrees gives a box about 14.1 wide.
    for (const Vector3& c : corners) box.Add({c.x, c.y});
    return box;
}

void Camera::Render() { RenderSystem::Get().RenderCamera(*this); }

}  // namespace engine
