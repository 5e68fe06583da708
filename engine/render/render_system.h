#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/ref.h"
#include "engine/render/draw_list.h"
#include "engine/render/mask_region.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/render_backend.h"
#include "engine/render/renderable.h"

namespace engine {

class Camera;
class ParticleSystem;
class Renderer;
class SpriteMask;

// Draws the frame (step 9 of the frame). First visibility: each renderer is visible while its
// bounds meet the view of a camera whose culling mask holds its object's layer, and its
// object hears about every change. Then each enabled camera, in depth order, draws every
// world renderable it sees, sorted by (sorting layer, order in layer, submit order), clipped
// against the sprite masks that affect it, as one backend call per run of triangles sharing a
// texture and blend mode. Screen overlays (screen-space UI) come last. Particle systems
// advance in the animation step (6). A steady frame allocates nothing.
class RenderSystem final : public EngineSystem {
public:
    static RenderSystem& Get();
    // Joins the frame loop; later calls do nothing.
    static void Install();

    // Without a backend visibility still runs (game logic depends on it) but nothing is drawn.
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend* backend() const { return backend_.get(); }
    // Whether frames are drawn. Off, frames still run visibility (game logic depends on it)
    // and explicit camera renders still draw: a headless run draws only the frames it keeps.
    void SetDrawing(bool drawing) { drawing_ = drawing; }
    bool drawing() const { return drawing_; }
    // The screen in pixels: the backend's, else the platform's, else 720 x 1280.
    void GetScreenSize(int& width, int& height) const;

    void Register(IRenderable* renderable);
    void Unregister(IRenderable* renderable);
    void RegisterCamera(Camera* camera);
    void UnregisterCamera(Camera* camera);
    void RegisterMask(SpriteMask* mask);
    void UnregisterMask(SpriteMask* mask);
    void RegisterParticleSystem(ParticleSystem* system);
    void UnregisterParticleSystem(ParticleSystem* system);

    // Enabled cameras in registration order, and in draw order (depth, then creation).
    const std::vector<Camera*>& cameras() const { return cameras_; }
    std::vector<Camera*> SortedCameras() const;
    size_t renderableCount() const { return renderables_.size(); }

    int systemOrder() const override;
    void OnAnimate() override;
    void OnRender() override;
    void OnEndOfFrame() override;

    // Draws one camera now into its target (Camera::Render), without visibility callbacks.
    void RenderCamera(Camera& camera);
    // Saves the screen as a PNG at the end of this frame (after rendering).
    void RequestScreenshot(std::string path);

    struct FrameStats {
        int drawCalls = 0;
        int triangles = 0;
        int renderablesDrawn = 0;
    };
    const FrameStats& lastFrame() const { return stats_; }

private:
    RenderSystem();

    struct Entry {
        IRenderable* renderable;
        Aabb2D bounds;
        bool hasBounds;
        RenderSpace space;
        int layerValue;
        int order;
        uint64_t submit;
        int objectLayer;
    };
    struct Item {
        int layer;
        int order;
        uint64_t submit;
        uint32_t entry;
    };
    struct MaskShape {
        SpriteMask* mask;
        uint32_t firstPoint;
        uint32_t pointCount;
    };
    struct CachedRegion {
        uint64_t set = 0;
        bool used = false;
        MaskRegion region;
    };
    // World (x, y) to target pixels, y down.
    struct Projection {
        float ax, bx, cx, ay, by, cy;
    };

    void Snapshot();
    // Visibility from the snapshot, or (undrawn frames) straight from the renderers.
    void UpdateVisibility();
    void UpdateVisibilityUndrawn();
    void MeasureCameras();
    bool SeenByACamera(const Aabb2D& bounds, int objectLayer) const;
    void NoteVisibility(Renderer& renderer, bool seen);
    void SendVisibility();
    void CollectMasks();
    MaskRegion* RegionFor(uint64_t set);
    void DrawCamera(Camera& camera);
    void DrawOverlays();
    void Emit(const MeshBuilder& mesh, const Projection& projection, MaskRegion* region,
              SpriteMaskInteraction interaction);
    void SortCameras();

    std::unique_ptr<RenderBackend> backend_;
    std::vector<IRenderable*> renderables_;
    std::vector<Camera*> cameras_;
    std::vector<SpriteMask*> masks_;
    std::vector<ParticleSystem*> particleSystems_;

    std::vector<Entry> entries_;
    std::vector<Item> items_;
    std::vector<Camera*> sortedCameras_;
    std::vector<Aabb2D> cameraRects_;  // the world view of each of sortedCameras_, per visibility pass
    bool camerasSeeEveryLayer_ = true;  // no camera of the pass leaves an object layer out
    std::vector<Vector2> maskPoints_;
    std::vector<MaskShape> maskShapes_;
    std::vector<std::unique_ptr<CachedRegion>> regions_;
    std::vector<std::pair<Ref<Renderer>, bool>> transitions_;
    std::vector<std::string> pendingScreenshots_;
    MeshBuilder mesh_;
    DrawList drawList_;
    std::vector<int> remap_;
    FrameStats stats_;
    bool drawing_ = true;
    uint64_t registryVersion_ = 0;
    bool warnedMaskCount_ = false;
};

}  // namespace engine
