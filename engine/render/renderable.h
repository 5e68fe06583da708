#pragma once
#include <cstdint>

#include "engine/render/aabb_2d.h"
#include "engine/render/mesh_builder.h"
#include "engine/serial/reflect.h"

namespace engine {

class Camera;
class Renderer;

// How a renderer reacts to sprite masks whose range covers it.
enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

// World-space things are drawn by every camera that sees them, sorted with sprites; screen
// overlays are drawn after all cameras, in screen pixels.
enum class RenderSpace { World, ScreenOverlay };

// What a renderer is being drawn for.
struct RenderView {
    const Camera* camera = nullptr;  // null for screen overlays
    int pixelWidth = 0;
    int pixelHeight = 0;
    Aabb2D worldRect;                // what the camera sees, in world units
    float pixelsPerUnit = 1.0f;      // screen pixels per world unit
};

// Anything the render system draws: the engine's renderers, and the UI layer's canvases (a
// world-space canvas sorts with sprites; a screen-space one is an overlay). Implementations
// register with RenderSystem while they take part and unregister when they stop.
class IRenderable {
public:
    virtual ~IRenderable();

    virtual RenderSpace renderSpace() const { return RenderSpace::World; }
    // Draw order: sorting layer value, then order in layer, then submit order (lower first).
    // Screen overlays sort by order, then submit order.
    virtual int renderLayerValue() const = 0;
    virtual int renderOrder() const = 0;
    virtual uint64_t renderSubmitOrder() const = 0;
    // The object layer (0..31), matched against a camera's culling mask.
    virtual int renderObjectLayer() const = 0;
    virtual SpriteMaskInteraction renderMaskInteraction() const { return SpriteMaskInteraction::None; }
    // World-space box of what would be drawn; false when there is nothing to draw.
    virtual bool GetWorldBounds(Aabb2D& out) = 0;
    // The triangles to draw: world units for world renderables, screen pixels from the
    // bottom-left for overlays.
    virtual void BuildMesh(MeshBuilder& out, const RenderView& view) = 0;

    virtual Renderer* asRenderer() { return nullptr; }
    bool registeredForRendering() const { return renderIndex_ >= 0; }

private:
    friend class RenderSystem;
    int renderIndex_ = -1;
};

}  // namespace engine

REFLECT_ENUM(engine::SpriteMaskInteraction, None, VisibleInsideMask, VisibleOutsideMask)
