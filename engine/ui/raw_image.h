#pragma once
#include <memory>

#include "engine/render/rect.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

// A whole texture (a picture made by code, a downloaded one, or a render texture a camera or
// video draws into) on a UI rectangle; `uvRect` picks the part shown, in texture fractions.
class RawImage : public Graphic {
public:
    // authored
    std::shared_ptr<Texture> texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

    const Texture* mainTexture() const override { return texture.get(); }
    void PopulateMesh(UiMesh& mesh) override;
};

}  // namespace engine

REFLECT(engine::Rect, x, y, width, height)
REFLECT_DERIVED(engine::RawImage, engine::Graphic, texture, uvRect)
