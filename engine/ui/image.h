#pragma once
#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_utility.h"

namespace engine {

// Simple stretches the sprite over the rectangle; Sliced keeps the sprite's border at its size
// and stretches the middle (9-slice); Tiled keeps the border and repeats the middle; Filled
// shows a part of the sprite given by fillAmount (bars, radial timers).
enum class ImageType { Simple, Sliced, Tiled, Filled };
// Filled: Horizontal (origin 0 left, 1 right), Vertical (0 bottom, 1 top), Radial90 around a
// corner (0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right), Radial180 around the middle
// of an edge (0 bottom, 1 left, 2 top, 3 right), Radial360 around the centre, starting from
// (0 bottom, 1 right, 2 top, 3 left).
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// A sprite (or a plain colour without one) on a UI rectangle.
class Image : public Graphic, public ILayoutElement {
public:
    // authored
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    int fillOrigin = 0;
    float pixelsPerUnitMultiplier = 1.0f;

    // Drawn instead of `sprite` while set (buttons swap sprites this way).
    std::shared_ptr<Sprite> overrideSprite;
    const std::shared_ptr<Sprite>& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }

    // Sprite pixels per UI unit: the sprite's pixels per unit over the canvas's reference.
    float pixelsPerUnit() const;

    const Texture* mainTexture() const override;
    void PopulateMesh(UiMesh& mesh) override;

    float minWidth() const override { return 0.0f; }
    float preferredWidth() const override;
    float minHeight() const override { return 0.0f; }
    float preferredHeight() const override;

private:
    Rect DrawingRect(bool keepAspect) const;
    Rect SpriteUv() const;
    void BuildSimple(UiMesh& mesh) const;
    void BuildSliced(UiMesh& mesh) const;
    void BuildTiled(UiMesh& mesh) const;
    void BuildFilled(UiMesh& mesh) const;
};

}  // namespace engine

REFLECT_ENUM(engine::ImageType, Simple, Sliced, Tiled, Filled)
REFLECT_ENUM(engine::FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360)
REFLECT_DERIVED(engine::Image, engine::Graphic, sprite, type, preserveAspect, fillCenter, fillMethod, fillAmount,
                fillClockwise, fillOrigin, pixelsPerUnitMultiplier)
