#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/render/sprite.h"

namespace engine {

// Clips renderers to (or away from) the triangles of its sprite's mesh. Renderers with
// VisibleInsideMask show only where some mask that affects them covers them; those with
// VisibleOutsideMask only where none does. With a custom range, a mask affects renderers whose
// (sorting layer, order) lies after (back layer, back order) and up to (front layer, front
// order); without one it affects every renderer. The mask itself draws nothing.
class SpriteMask : public Behaviour {
public:
    ~SpriteMask() override;

    // authored
    std::shared_ptr<Sprite> sprite;
    bool isCustomRangeActive = false;
    std::string frontSortingLayerName = "Default";
    int frontSortingOrder = 0;
    std::string backSortingLayerName = "Default";
    int backSortingOrder = 0;
    // Read from content and not used for the shape: a mask covers its sprite's whole mesh.
    float alphaCutoff = 0.2f;

    int frontSortingLayerID() const;
    int backSortingLayerID() const;
    void SetFrontSortingLayerID(int id);
    void SetBackSortingLayerID(int id);

    // Whether a renderer at this sorting layer value and order is clipped by this mask.
    bool Affects(int layerValue, int order) const;
    // Appends the mask's mesh in world space, three points per triangle.
    void AppendWorldTriangles(std::vector<Vector2>& out) const;

protected:
    void EngineEnable() override;
    void EngineDisable() override;

private:
    friend class RenderSystem;
    int maskIndex_ = -1;
};

}  // namespace engine

REFLECT(engine::SpriteMask, sprite, isCustomRangeActive, frontSortingLayerName, frontSortingOrder, backSortingLayerName,
        backSortingOrder, alphaCutoff)
