/*
 * Registers a mask with the render system on enable and removes it on disable, decides which
 * sorting positions it affects, and supplies its sprite's triangles in world space.
 */
#include "engine/render/sprite_mask.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/render_system.h"
#include "engine/render/sorting_layer.h"

namespace engine {
namespace {

// Layers are stored by name, so a name missing from the list falls back to id 0, "Default".
int LayerIDOrDefault(const std::string& name) {
    const int id = SortingLayer::NameToID(name);
    return id < 0 ? 0 : id;
}

}  // namespace

SpriteMask::~SpriteMask() {
    if (maskIndex_ >= 0) RenderSystem::Get().UnregisterMask(this);
}

int SpriteMask::frontSortingLayerID() const { return LayerIDOrDefault(frontSortingLayerName); }
int SpriteMask::backSortingLayerID() const { return LayerIDOrDefault(backSortingLayerName); }

void SpriteMask::SetFrontSortingLayerID(int id) {
    if (SortingLayer::IsValid(id)) frontSortingLayerName = SortingLayer::IDToName(id);
}
void SpriteMask::SetBackSortingLayerID(int id) {
    if (SortingLayer::IsValid(id)) backSortingLayerName = SortingLayer::IDToName(id);
}

bool SpriteMask::Affects(int layerValue, int order) const {
    if (!isCustomRangeActive) return true;
    const int front = SortingLayer::GetLayerValueFromID(frontSortingLayerID());
    const int back = SortingLayer::GetLayerValueFromID(backSortingLayerID());
    // The back end is left out and the front end included. With back at layer 1 order 0 and front
    // at layer 4 order 10, layer 1 order 1 is affected but order 0 is not.
    const bool afterBack = layerValue > back || (layerValue == back && order > backSortingOrder);
    const bool upToFront = layerValue < front || (layerValue == front && order <= frontSortingOrder);
    return afterBack && upToFront;
}

void SpriteMask::AppendWorldTriangles(std::vector<Vector2>& out) const {
    if (!sprite) return;
    const Matrix4x4& m = transform()->localToWorldMatrix();
    const auto& pixels = sprite->vertices();
    // Corners shared by triangles are written again for each one, so the plain rectangle appends 6
    // points. Existing contents of out stay.
    for (uint16_t index : sprite->triangles()) {
        const Vector2 local = sprite->PixelToLocal(pixels[index]);
        const Vector3 w = m.MultiplyPoint(Vector3(local.x, local.y, 0.0f));
        out.push_back({w.x, w.y});
    }
}

void SpriteMask::EngineEnable() { RenderSystem::Get().RegisterMask(this); }
void SpriteMask::EngineDisable() { RenderSystem::Get().UnregisterMask(this); }

}  // namespace engine
