#pragma once
#include <string>

#include "engine/core/behaviour.h"
#include "engine/render/blend_mode.h"
#include "engine/render/renderable.h"

namespace engine {

// Base of the components that draw in the world: sorting layer and order, blend mode, UV
// repeat, mask interaction, and visibility. A renderer takes part while its object is active
// and it is enabled; it is visible while its bounds meet a camera's view, and its object's
// components hear OnBecameVisible / OnBecameInvisible when that changes.
class Renderer : public Behaviour, public IRenderable {
public:
    ~Renderer() override;

    // authored
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;
    BlendMode blendMode = BlendMode::Alpha;
    // How many times the texture repeats across the renderer; (1, 1) draws it once.
    Vector2 uvRepeat{1.0f, 1.0f};

    // The id of sortingLayerName (unknown names draw on "Default", with one warning).
    int sortingLayerID() const;
    void SetSortingLayerID(int id);
    bool isVisible() const { return visible_; }
    // World box of what it draws (empty when it draws nothing).
    Aabb2D bounds();

    // --- IRenderable ---
    int renderLayerValue() const override;
    int renderOrder() const override { return sortingOrder; }
    uint64_t renderSubmitOrder() const override { return sequence(); }
    int renderObjectLayer() const override;
    SpriteMaskInteraction renderMaskInteraction() const override { return maskInteraction; }
    Renderer* asRenderer() override { return this; }

protected:
    Renderer() = default;
    void EngineEnable() override;
    void EngineDisable() override;

private:
    friend class RenderSystem;
    void SetVisible(bool visible);

    bool visible_ = false;
    mutable std::string resolvedName_ = "Default";
    mutable int resolvedID_ = 0;
};

// Sends OnBecameVisible or OnBecameInvisible to every component of the object, disabled ones
// too (so a handler can switch itself back on).
void SendVisibility(GameObject* object, bool visible);

}  // namespace engine

REFLECT(engine::Renderer, sortingLayerName, sortingOrder, maskInteraction, blendMode, uvRepeat)
