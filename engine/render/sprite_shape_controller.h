#pragma once
#include <memory>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/render/spline.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"

namespace engine {

// A shape drawn along a spline: a strip of a tileable edge sprite following the outline and,
// for closed splines, a fill of a tiling texture inside it. This is how level outlines look. The
// SpriteShapeRenderer on the same object draws it with its sorting layer and order.
class SpriteShapeController : public Behaviour {
public:
    // authored
    Spline spline;
    std::shared_ptr<Sprite> edgeSprite;
    // Thickness of the edge strip in world units; 0 uses the edge sprite's own height.
    float edgeHeight = 0.0f;
    // Moves the strip across the outline: 0 centres it, 0.5 puts it all outside, -0.5 inside.
    float edgeOffset = 0.0f;
    std::shared_ptr<Texture2D> fillTexture;
    // Texture pixels per world unit of the fill's tiling.
    float fillPixelsPerUnit = 100.0f;
    // Samples per curved segment.
    int splineDetail = 16;

    // The outline as drawn, in local space: the spline sampled with splineDetail.
    void GetOutline(std::vector<Vector2>& out) const { spline.Sample(splineDetail, out); }
    // The control point positions in point order, in local space.
    std::vector<Vector2> GetSplinePoints() const;
};

}  // namespace engine

REFLECT(engine::SpriteShapeController, spline, edgeSprite, edgeHeight, edgeOffset, fillTexture, fillPixelsPerUnit,
        splineDetail)
