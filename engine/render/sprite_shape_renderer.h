#pragma once
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/ref.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_shape_controller.h"

namespace engine {

// Draws the SpriteShapeController on the same object: the fill first, the edge on top. The
// shape's mesh is made in local space when the spline or its look changes and only moved
// into the world each frame.
class SpriteShapeRenderer : public Renderer {
public:
    // authored
    Color color = Color::white();

    bool GetWorldBounds(Aabb2D& out) override;
    void BuildMesh(MeshBuilder& out, const RenderView& view) override;

private:
    SpriteShapeController* Controller();
    // Rebuilds the local mesh when anything it depends on changed.
    void Refresh(const SpriteShapeController& c);
    void BuildLocal(const SpriteShapeController& c);

    Ref<SpriteShapeController> controller_;
    // What the cached mesh was made from.
    Spline madeFrom_;
    const Sprite* madeEdge_ = nullptr;
    const Texture* madeFill_ = nullptr;
    uint32_t madeEdgeVersion_ = 0;
    uint32_t madeFillVersion_ = 0;
    float madeEdgeHeight_ = -1.0f, madeEdgeOffset_ = 0.0f, madeFillPpu_ = 0.0f;
    int madeDetail_ = -1;
    bool built_ = false;
    // The cached local mesh: fill and edge as separate batches.
    MeshBuilder local_;
    Aabb2D localBounds_;
};

}  // namespace engine

REFLECT_DERIVED(engine::SpriteShapeRenderer, engine::Renderer, color)
