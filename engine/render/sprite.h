#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/vector2.h"
#include "engine/render/aabb_2d.h"
#include "engine/render/rect.h"
#include "engine/render/texture_2d.h"

namespace engine {

// Border of a 9-slice sprite in pixels: the parts that keep their size when it stretches.
struct SpriteBorder {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
    bool operator==(const SpriteBorder&) const = default;
};

// The border in world units for a sprite drawn `size` units large: when the size is smaller
// than the borders, each opposite pair shrinks together so the sprite never turns inside out.
SpriteBorder BorderInUnits(const SpriteBorder& pixels, float pixelsPerUnit, Vector2 size);

// A region of a texture placed in the world: where its pivot sits and how many texture pixels
// make one world unit. Its mesh is the rectangle unless overridden with OverrideGeometry.
// Sprites are assets, shared through std::shared_ptr; a renderer draws the current mesh.
class Sprite {
public:
    // `rect` is in texture pixels from the bottom-left; `pivot` is a fraction of the rect.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f, SpriteBorder border = {});

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    // The pivot in pixels from the rect's bottom-left (as a fraction: pivot() / rect().size()).
    Vector2 pivot() const { return pivotPixels_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    const SpriteBorder& border() const { return border_; }
    // The local box of the mesh, in world units around the pivot.
    const Aabb2D& bounds() const { return bounds_; }
    std::string name;

    // The mesh in sprite pixel space (from the rect's bottom-left). Without an override these
    // are the rect's corners in the order top-left, bottom-right, top-right, bottom-left with
    // triangles (0, 1, 2) and (1, 0, 3).
    const std::vector<Vector2>& vertices() const { return vertices_; }
    const std::vector<uint16_t>& triangles() const { return triangles_; }
    bool hasOverride() const { return overridden_; }

    // Replaces the mesh. Vertices may lie outside the rect (texture edges then repeat). Each
    // index must name a vertex and the count must be a multiple of three; otherwise the mesh
    // is kept and false returned. Reuses the storage, so calling it every physics step with
    // the same sizes does not allocate.
    bool OverrideGeometry(std::span<const Vector2> vertices, std::span<const uint16_t> triangles);

    // Moves whenever the mesh changes, so renderers and masks can cache what they derive.
    uint32_t geometryVersion() const { return geometryVersion_; }

    // Local position (world units, pivot at the origin) of a point in sprite pixel space.
    Vector2 PixelToLocal(Vector2 pixel) const { return (pixel - pivotPixels_) / pixelsPerUnit_; }

private:
    Sprite() = default;
    void ResetMesh();
    // Every renderer of the sprite asks for the box every frame: it is measured when the mesh changes.
    void MeasureBounds();

    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 pivotPixels_;
    float pixelsPerUnit_ = 100.0f;
    SpriteBorder border_;
    std::vector<Vector2> vertices_;
    std::vector<uint16_t> triangles_;
    bool overridden_ = false;
    Aabb2D bounds_;
    uint32_t geometryVersion_ = 1;
};

}  // namespace engine
