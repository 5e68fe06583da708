#pragma once
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/vector3.h"
#include "engine/render/camera.h"
#include "engine/render/convex_clip.h"
#include "engine/render/renderable.h"
#include "engine/serial/reflect.h"
#include "engine/ui/ui_mesh.h"

namespace engine {

class Graphic;
class GraphicRaycaster;
class RectTransform;

// ScreenSpaceOverlay: drawn over every camera in screen pixels. ScreenSpaceCamera: fitted to
// `worldCamera`'s view `planeDistance` in front of it and drawn by that camera, sorted with
// sprites (without a camera it acts as an overlay). WorldSpace: placed by its RectTransform in
// world units and sorted with sprites by its sorting layer and order.
enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// A graphic the pointer is over, as a canvas reports it.
struct UiHit {
    Graphic* graphic = nullptr;
    int depth = 0;          // draw position inside the canvas; higher is on top
    Vector3 worldPosition;  // in the canvas's space (screen pixels for overlays)
};

// The root of a tree of UI elements. A canvas draws its whole subtree as one renderable, in
// hierarchy order (a later sibling on top), except nested canvases with `overrideSorting`,
// which draw on their own with their own order. Root canvases are sized to the screen (or
// camera) through an optional CanvasScaler on the same object.
class Canvas : public Behaviour, public IRenderable {
public:
    ~Canvas() override;

    // authored
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    bool overrideSorting = false;

    RectTransform* rectTransform() const;
    // No canvas above this one.
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // Root canvases, and nested ones with overrideSorting, draw on their own.
    bool rendersSeparately() const;
    // The mode that applies (a nested canvas takes its root's).
    RenderMode effectiveRenderMode() const;
    // UI units to screen pixels, from the CanvasScaler of the root (1 without one).
    float scaleFactor() const;
    float referencePixelsPerUnit() const;
    // The camera that turns screen points into this canvas's space; null for overlays.
    Camera* eventCamera() const;

    // A screen point (pixels from the bottom-left) in the canvas's space, or false when the
    // point lies outside the event camera's view.
    bool ScreenToCanvasSpace(Vector2 screen, Vector3& out) const;
    // Every graphic under the point that takes hits, top first.
    void Raycast(Vector2 screen, bool ignoreReversedGraphics, std::vector<UiHit>& out);

    // Sizes and places a root canvas for the current screen or camera (UiSystem, each frame).
    void UpdateRootPlacement();

    // --- IRenderable ---
    RenderSpace renderSpace() const override;
    int renderLayerValue() const override;
    int renderOrder() const override { return sortingOrder; }
    uint64_t renderSubmitOrder() const override { return sequence(); }
    int renderObjectLayer() const override;
    bool GetWorldBounds(Aabb2D& out) override;
    void BuildMesh(MeshBuilder& out, const RenderView& view) override;

protected:
    void EngineEnable() override;
    void EngineDisable() override;

private:
    friend class UiSystem;
    void DrawTree(Transform* t, float alpha, MeshBuilder& out);
    void DrawGraphic(Graphic& g, float alpha, MeshBuilder& out);
    void HitTree(Transform* t, bool blocks, Vector3 world, bool ignoreReversed, int& depth, std::vector<UiHit>& out);
    void BoundsTree(Transform* t, Aabb2D& box);
    // Whether `t` starts a subtree another canvas draws.
    bool DrawnElsewhere(Transform* t) const;

    UiMesh mesh_;
    std::vector<clip::HalfPlane> clip_;
    std::vector<Vector2> polyA_, polyB_;
    bool registeredWithUi_ = false;
};

}  // namespace engine

REFLECT_ENUM(engine::RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace)
REFLECT(engine::Canvas, renderMode, worldCamera, planeDistance, sortingLayerName, sortingOrder, overrideSorting)
