/*
 * Builds a sprite mask from an outline. The points are shifted into texture pixels and
 * triangulated, the triangles become the mesh of a new sprite, and a new game object under the
 * optional parent carries the mask that owns that sprite.
 */
#include "engine/render/outline_mask.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/geometry/ear_clipping.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/texture_2d.h"

namespace engine {
namespace {

constexpr int kTexturePixels = 256;
constexpr float kTextureSize = static_cast<float>(kTexturePixels);
constexpr float kPixelsPerUnit = 100.0f;
// Scaling the object by the pixels per unit makes one sprite pixel one unit.
constexpr float kObjectScale = kPixelsPerUnit;

}  // namespace

SpriteMask* CreateOutlineMask(const std::string& name, std::span<const Vector2> outline, Transform* parent) {
    // Sprite pixels count from the texture's corner; the pivot sits at its middle.
    const Vector2 pivotPixel{kTextureSize * 0.5f, kTextureSize * 0.5f};
    std::vector<Vector2> pixels;
    pixels.reserve(outline.size());
    for (Vector2 p : outline) pixels.push_back(p + pivotPixel);
    std::vector<uint32_t> triangles;
    if (!TriangulatePolygon(pixels, triangles))
        Log::Warning("outline mask '{}': the outline crosses itself; the mask may cover the wrong parts", name);
    const std::vector<uint16_t> indices(triangles.begin(), triangles.end());
    auto sprite = Sprite::Create(Texture2D::Create(kTexturePixels, kTexturePixels),
                                 Rect(0, 0, kTextureSize, kTextureSize), {0.5f, 0.5f}, kPixelsPerUnit);
    // The sprite comes before the game object, so a refused mesh returns null without leaving an
    // empty object in the scene.
    if (!sprite->OverrideGeometry(pixels, indices)) return nullptr;  // OverrideGeometry said why

    auto* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent, false);
    // Undoes the sprite's division by pixels per unit. Outline point (2, 1) is pixel (130, 129),
    // which lies (0.02, 0.01) units from the pivot and lands at (2, 1) after scaling by 100.
    go->transform()->SetLocalScale({kObjectScale, kObjectScale, 0});
    auto* mask = go->AddComponent<SpriteMask>();
    mask->sprite = std::move(sprite);
    return mask;
}

}  // namespace engine
