#pragma once
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/color.h"
#include "engine/core/vector3.h"
#include "engine/render/aabb_2d.h"
#include "engine/render/render_texture.h"

namespace engine {

// SolidColor fills the target with backgroundColor first; Depth and Nothing draw over what is
// there (a 2D renderer keeps no depth, so they are the same).
enum class CameraClearFlags { SolidColor, Depth, Nothing };

// An orthographic view of the world. Cameras draw in depth order (lower first) into the screen
// or their target texture. Screen coordinates are pixels from the bottom-left; viewport
// coordinates run 0..1 across the target.
class Camera : public Behaviour {
public:
    ~Camera() override;

    // authored
    float orthographicSize = 5.0f;  // half the visible height in world units
    bool orthographic = true;       // the only kind there is; kept for content
    Color backgroundColor{0.192f, 0.302f, 0.475f, 0.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    int cullingMask = -1;           // object layers this camera draws
    float depth = 0.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    std::shared_ptr<RenderTexture> targetTexture;

    // The first enabled camera tagged "MainCamera" (in creation order), or null.
    static Camera* main();
    // Enabled cameras in the order they draw.
    static std::vector<Camera*> allCameras();

    // Size of what the camera draws into: its target texture, else the screen.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // z of a screen or viewport point is the distance in front of the camera; z of the result
    // of the world-to conversions is the same distance.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;

    // The world rectangle the camera sees (rotation included).
    Aabb2D worldRect() const;
    // Draws the camera now into its target (disabled cameras too), outside the frame's order.
    void Render();

protected:
    void EngineEnable() override;
    void EngineDisable() override;

private:
    friend class RenderSystem;
    int cameraIndex_ = -1;
};

}  // namespace engine

REFLECT_ENUM(engine::CameraClearFlags, SolidColor, Depth, Nothing)
REFLECT(engine::Camera, orthographicSize, orthographic, backgroundColor, clearFlags, cullingMask, depth, nearClipPlane,
        farClipPlane)
