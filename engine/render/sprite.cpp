/*
 * Builds sprites from a texture region and keeps their mesh, bounds and geometry version in step.
 * Create checks its input before it makes anything, then ResetMesh lays down the rectangle;
 * OverrideGeometry swaps in another mesh once its checks have passed. Both mesh changes finish by
 * measuring the bounds and raising the version.
 */
#include "engine/render/sprite.h"

#include <cmath>

#include "engine/core/log.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
                                       SpriteBorder border) {
    if (!texture) {
        Log::Error("Sprite.Create: no texture");
        return nullptr;
    }
    // The size test is a negated comparison so that a NaN width or height is refused too.
    if (!(rect.width > 0 && rect.height > 0) || rect.x < 0 || rect.y < 0 ||
        rect.xMax() > static_cast<float>(texture->width()) || rect.yMax() > static_cast<float>(texture->height())) {
        Log::Error("Sprite.Create: rect ({}, {}, {}, {}) does not lie inside the {}x{} texture", rect.x, rect.y,
                   rect.width, rect.height, texture->width(), texture->height());
        return nullptr;
    }
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) {
        Log::Error("Sprite.Create: pixels per unit must be positive, not {}", pixelsPerUnit);
        return nullptr;
    }
    auto sprite = std::shared_ptr<Sprite>(new Sprite());
    sprite->texture_ = std::move(texture);
    sprite->rect_ = rect;
    // The pivot is kept in pixels: (0.5, 0.5) on a 200x100 rect becomes (100, 50).
    sprite->pivotPixels_ = {pivot.x * rect.width, pivot.y * rect.height};
    sprite->pixelsPerUnit_ = pixelsPerUnit;
    sprite->border_ = border;
    // Comes last because measuring the bounds needs the rect, pivot and pixels per unit set above.
    sprite->ResetMesh();
    return sprite;
}

void Sprite::ResetMesh() {
    const float w = rect_.width, h = rect_.height;
    vertices_ = {{0, h}, {w, 0}, {w, h}, {0, 0}};
    triangles_ = {0, 1, 2, 1, 0, 3};
    overridden_ = false;
    MeasureBounds();
    ++geometryVersion_;
}

void Sprite::MeasureBounds() {
    bounds_ = Aabb2D{};
    for (Vector2 v : vertices_) bounds_.Add(PixelToLocal(v));
}

bool Sprite::OverrideGeometry(std::span<const Vector2> vertices, std::span<const uint16_t> triangles) {
    // Indices are 16-bit, so 65536 vertices is the most they can name. An empty index list passes,
    // giving a mesh without triangles.
    if (triangles.size() % 3 != 0 || vertices.empty() || vertices.size() > 65536) {
        Log::Error("Sprite.OverrideGeometry: {} vertices and {} indices do not make a triangle list", vertices.size(),
                   triangles.size());
        return false;
    }
    for (uint16_t index : triangles)
        if (index >= vertices.size()) {
            Log::Error("Sprite.OverrideGeometry: index {} names no vertex ({} vertices)", index, vertices.size());
            return false;
        }
    for (Vector2 v : vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
            Log::Error("Sprite.OverrideGeometry: a vertex is not a finite number");
            return false;
        }
    vertices_.assign(vertices.begin(), vertices.end());
    triangles_.assign(triangles.begin(), triangles.end());
    overridden_ = true;
    MeasureBounds();
    ++geometryVersion_;
    return true;
}

SpriteBorder BorderInUnits(const SpriteBorder& pixels, float pixelsPerUnit, Vector2 size) {
    SpriteBorder b{pixels.left / pixelsPerUnit, pixels.bottom / pixelsPerUnit, pixels.right / pixelsPerUnit,
                   pixels.top / pixelsPerUnit};
    // With left 3, right 1 and width 2, k is 0.5 and the borders become 1.5 and 0.5, which fill
    // the width exactly. The test for a sum above zero prevents a division by zero when the size
    // is negative.
    if (b.left + b.right > size.x && b.left + b.right > 0.0f) {
        const float k = size.x / (b.left + b.right);
        b.left *= k;
        b.right *= k;
    }
    if (b.bottom + b.top > size.y && b.bottom + b.top > 0.0f) {
        const float k = size.y / (b.bottom + b.top);
        b.bottom *= k;
        b.top *= k;
    }
    return b;
}

}  // namespace engine
