/*
 * Keeps lists of the live renderables, cameras, masks and particle systems and turns them into
 * backend triangles each frame. OnRender sorts the cameras, snapshots the renderables, settles
 * visibility, then draws each camera and last the overlays. Each draw pass filters and sorts
 * snapshot entries into items_, has every item build its mesh, and passes that through Emit, which
 * projects and clips it into drawList_. The snapshot, mask and mesh buffers are members reused
 * from pass to pass, so one draw must finish before another begins. Snapshot and CollectMasks have
 * to run before DrawCamera, which reads what they leave behind.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/system_order.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/convex_clip.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/screen_capture.h"
#include "engine/render/sprite_mask.h"

namespace engine {
namespace {

// Masks are told apart by one bit each in a 64-bit set.
constexpr size_t kMaxMasks = 64;

// Takes x and y already projected to target pixels; only colour and texture coordinates are
// converted here.
DrawVertex ToDrawVertex(const MeshVertex& v, float x, float y, BlendMode blend) {
    Color c = v.color;
    // Multiply and overlay draw premultiplied texels with colour-multiply blending: the vertex
    // colour is premultiplied to match, and overlay halves alpha so mid grey leaves the picture
    // unchanged (see BlendMode).
    if (blend == BlendMode::Multiply || blend == BlendMode::Overlay) {
        // For example, colour (1, 0.5, 0) at alpha 0.5 becomes (0.5, 0.25, 0), with alpha 0.5 for
        // multiply and 0.25 for overlay.
        const float a = std::clamp(c.a, 0.0f, 1.0f);
        c = {c.r * a, c.g * a, c.b * a, blend == BlendMode::Overlay ? a * 0.5f : a};
    }
    // Mesh v grows upwards and the backend's grows downwards, so v is flipped: 0.25 becomes 0.75.
    // Both coordinates are clamped, so a mesh cannot repeat a texture by going past 1.
    return DrawVertex{x,
                      y,
                      Color::ToByte(c.r),
                      Color::ToByte(c.g),
                      Color::ToByte(c.b),
                      Color::ToByte(c.a),
                      std::clamp(v.uv.x, 0.0f, 1.0f),
                      std::clamp(1.0f - v.uv.y, 0.0f, 1.0f)};
}

}  // namespace

RenderSystem& RenderSystem::Get() {
    // Never destroyed, like the runtime it joins: components may unregister during teardown.
    static RenderSystem* system = new RenderSystem();
    return *system;
}

RenderSystem::RenderSystem() = default;

void RenderSystem::Install() { Runtime::Get().AddSystem(&Get()); }

int RenderSystem::systemOrder() const { return system_order::kRender; }

// Replacing a backend destroys the former one, whose destructor empties the slots of the textures
// it still held, so the new backend can adopt them afresh.
void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) { backend_ = std::move(backend); }

void RenderSystem::GetScreenSize(int& width, int& height) const {
    width = height = 0;
    if (backend_) backend_->GetScreenSize(width, height);
    // One unusable dimension replaces both, so width and height come from the same source: a
    // backend answering 800 x 0 gives way to the platform's whole size.
    if ((width <= 0 || height <= 0) && Platform::Current()) {
        width = Platform::Current()->width();
        height = Platform::Current()->height();
    }
    if (width <= 0 || height <= 0) {
        width = 720;
        height = 1280;
    }
}

// --- registries: swap-remove with the index kept in the item ----------------------------

void RenderSystem::Register(IRenderable* r) {
    // An index of zero or more means the item is already listed, so registering twice adds
    // nothing.
    if (r->renderIndex_ >= 0) return;
    r->renderIndex_ = static_cast<int>(renderables_.size());
    renderables_.push_back(r);
    ++registryVersion_;
}

void RenderSystem::Unregister(IRenderable* r) {
    const int index = r->renderIndex_;
    // The slot must really hold this item before anything is moved; otherwise a stale index would
    // remove somebody else's entry.
    if (index < 0 || static_cast<size_t>(index) >= renderables_.size() || renderables_[static_cast<size_t>(index)] != r) {
        r->renderIndex_ = -1;
        return;
    }
    // The last item fills the gap: removing A from [A, B, C] leaves [C, B]. List position
    // therefore says nothing about draw order, which comes from the sort keys.
    IRenderable* last = renderables_.back();
    renderables_[static_cast<size_t>(index)] = last;
    last->renderIndex_ = index;
    renderables_.pop_back();
    // This has to follow the write to last->renderIndex_: when the item is itself the last one,
    // that write has just put the old index back into it.
    r->renderIndex_ = -1;
    ++registryVersion_;
}

// Generates the same pair of methods for the other three lists. Here the field is reset to -1
// before the checks, so the index is written back only when the moved item is a different one. A
// change to a list raises registryVersion_, which OnRender compares to notice changes made by
// callbacks.
#define CHAINFALL_REGISTRY(Name, Type, list, field)                                                   \
    void RenderSystem::Register##Name(Type* item) {                                              \
        if (item->field >= 0) return;                                                            \
        item->field = static_cast<int>(list.size());                                             \
        list.push_back(item);                                                                    \
        ++registryVersion_;                                                                      \
    }                                                                                            \
    void RenderSystem::Unregister##Name(Type* item) {                                            \
        const int index = item->field;                                                           \
        item->field = -1;                                                                        \
        if (index < 0 || static_cast<size_t>(index) >= list.size() ||                            \
            list[static_cast<size_t>(index)] != item)                                            \
            return;                                                                              \
        Type* last = list.back();                                                                \
        list[static_cast<size_t>(index)] = last;                                                 \
        list.pop_back();                                                                         \
        if (last != item) last->field = index;                                                   \
        ++registryVersion_;                                                                      \
    }

CHAINFALL_REGISTRY(Camera, Camera, cameras_, cameraIndex_)
CHAINFALL_REGISTRY(Mask, SpriteMask, masks_, maskIndex_)
CHAINFALL_REGISTRY(ParticleSystem, ParticleSystem, particleSystems_, systemIndex_)
#undef CHAINFALL_REGISTRY

std::vector<Camera*> RenderSystem::SortedCameras() const {
    // Sorts a copy, because each camera's cameraIndex_ is its position in cameras_ and reordering
    // that list would break unregistering.
    std::vector<Camera*> out = cameras_;
    std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->sequence() < b->sequence();
    });
    return out;
}

// Uses the same order as SortedCameras but keeps its storage between frames. It must run before
// MeasureCameras, whose rectangles are matched to sortedCameras_ by index.
void RenderSystem::SortCameras() {
    sortedCameras_.assign(cameras_.begin(), cameras_.end());
    std::sort(sortedCameras_.begin(), sortedCameras_.end(), [](const Camera* a, const Camera* b) {
        return a->depth != b->depth ? a->depth < b->depth : a->sequence() < b->sequence();
    });
}

// --- step 6: particles ------------------------------------------------------------------

void RenderSystem::OnAnimate() {
    const float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    // Goes by index and rereads the size, so a system registered during a simulation step may grow
    // the list without invalidating the loop.
    for (size_t i = 0; i < particleSystems_.size(); ++i) {
        ParticleSystem* ps = particleSystems_[i];
        Runtime::SafeCall(ps, "particle simulation", [&] { ps->Simulate(ps->useUnscaledTime ? unscaled : scaled); });
    }
}

// --- step 9: visibility and drawing -------------------------------------------------------

void RenderSystem::Snapshot() {
    // Copies what culling and sorting read, so several cameras can share one round of virtual
    // calls. Items refer to entries by index, so entries_ must stay as it is until the draw ends.
    entries_.clear();
    for (IRenderable* r : renderables_) {
        Entry e{};
        e.renderable = r;
        e.space = r->renderSpace();
        // Bounds are asked for in world space only. An overlay thus has hasBounds false, and
        // e.bounds means nothing in that case.
        e.hasBounds = e.space == RenderSpace::World && r->GetWorldBounds(e.bounds);
        e.layerValue = r->renderLayerValue();
        e.order = r->renderOrder();
        e.submit = r->renderSubmitOrder();
        e.objectLayer = r->renderObjectLayer();
        entries_.push_back(e);
    }
}

void RenderSystem::MeasureCameras() {
    // Nothing moves a camera during the pass (callbacks come after it): each view is
    // measured once, not once per renderer.
    cameraRects_.clear();
    camerasSeeEveryLayer_ = true;
    for (const Camera* cam : sortedCameras_) {
        cameraRects_.push_back(cam->worldRect());
        // A mask of -1 has all its bits set. With no cameras the flag stays true, which does no
        // harm because SeenByACamera then answers false.
        camerasSeeEveryLayer_ = camerasSeeEveryLayer_ && cam->cullingMask == -1;
    }
}

bool RenderSystem::SeenByACamera(const Aabb2D& bounds, int objectLayer) const {
    for (size_t i = 0; i < sortedCameras_.size(); ++i) {
        // Layer 5 tests the bit of value 32. Masking the layer with 31 keeps the shift within the
        // width of an int.
        if (!(sortedCameras_[i]->cullingMask & (1 << (objectLayer & 31)))) continue;
        if (bounds.Intersects(cameraRects_[i])) return true;
    }
    return false;
}

// Records changes only, and through a Ref, since the renderer may be destroyed by a callback
// before its turn in SendVisibility.
void RenderSystem::NoteVisibility(Renderer& renderer, bool seen) {
    if (seen != renderer.isVisible()) transitions_.emplace_back(Ref<Renderer>(&renderer), seen);
}

void RenderSystem::SendVisibility() {
    // Callbacks come after the whole pass, so handlers that move, enable or destroy things do
    // not disturb it.
    for (auto& [ref, seen] : transitions_)
        if (Renderer* r = ref.get())
            if (r->registeredForRendering()) r->SetVisible(seen);
}

// Needs sortedCameras_ and entries_ filled first. A renderer without world bounds counts as
// unseen.
void RenderSystem::UpdateVisibility() {
    transitions_.clear();
    MeasureCameras();
    for (const Entry& e : entries_) {
        Renderer* renderer = e.renderable->asRenderer();
        if (!renderer) continue;
        NoteVisibility(*renderer, e.hasBounds && SeenByACamera(e.bounds, e.objectLayer));
    }
    SendVisibility();
}

// Must reach the same answers as UpdateVisibility, or game logic would behave differently with
// drawing switched off.
void RenderSystem::UpdateVisibilityUndrawn() {
    transitions_.clear();
    MeasureCameras();
    // In one pass, with no draw order taken: only what visibility reads. A renderer's object
    // layer is only read when some camera leaves a layer out.
    for (IRenderable* r : renderables_) {
        Renderer* renderer = r->asRenderer();
        if (!renderer) continue;
        Aabb2D bounds;
        const bool hasBounds = r->renderSpace() == RenderSpace::World && r->GetWorldBounds(bounds);
        // Layer 0 can stand in when no camera leaves a layer out, as every mask then accepts it.
        const int objectLayer = hasBounds && !camerasSeeEveryLayer_ ? r->renderObjectLayer() : 0;
        NoteVisibility(*renderer, hasBounds && SeenByACamera(bounds, objectLayer));
    }
    SendVisibility();
}

void RenderSystem::OnRender() {
    stats_ = FrameStats{};
    SortCameras();
    // Everything past the early return uses backend_ without testing it again.
    const bool drawing = backend_ && drawing_;
    // An undrawn frame only decides what is visible: no draw order is needed for that.
    if (!drawing) {
        UpdateVisibilityUndrawn();
        return;
    }
    Snapshot();
    const uint64_t before = registryVersion_;
    UpdateVisibility();
    // A visibility callback may have registered or unregistered things, leaving pointers in
    // entries_ or sortedCameras_ to objects that are gone. Both are rebuilt before drawing, but
    // visibility is not run a second time, so a newcomer is first considered for it in the next
    // frame.
    if (registryVersion_ != before) {
        SortCameras();
        Snapshot();
    }
    CollectMasks();
    for (Camera* cam : sortedCameras_) DrawCamera(*cam);
    // The last camera may have left a render texture as the target, and overlays belong on the
    // screen.
    backend_->SetTarget(nullptr);
    DrawOverlays();
}

// Takes its own snapshot and masks, so it shows the poses of this moment. It overwrites the
// buffers OnRender uses and so must not be called from within BuildMesh. Its counts are added to
// stats_, which only OnRender resets.
void RenderSystem::RenderCamera(Camera& camera) {
    if (!backend_) return;
    Snapshot();
    CollectMasks();
    RenderTexture* previous = backend_->target();
    DrawCamera(camera);
    backend_->SetTarget(previous);
}

void RenderSystem::OnEndOfFrame() {
    if (pendingScreenshots_.empty()) return;
    // The list is taken over before saving, so a request made meanwhile waits for the next end of
    // frame. A failed save is logged and the remaining paths are still tried.
    auto paths = std::move(pendingScreenshots_);
    pendingScreenshots_.clear();
    for (const auto& path : paths)
        if (Status s = ScreenCapture::SaveScreenshot(path); !s) Log::Error("screenshot: {}", s.error().ToString());
}

void RenderSystem::RequestScreenshot(std::string path) { pendingScreenshots_.push_back(std::move(path)); }

void RenderSystem::CollectMasks() {
    maskPoints_.clear();
    maskShapes_.clear();
    for (SpriteMask* m : masks_) {
        // A mask without a sprite is skipped before the count is checked, so it uses up none of
        // the 64 bits.
        if (!m->sprite) continue;
        // Bit k of a mask set stands for maskShapes_[k], so a 65th shape would have no bit. The
        // warning is given once, not every frame.
        if (maskShapes_.size() == kMaxMasks) {
            if (!warnedMaskCount_) Log::Warning("more than {} sprite masks are enabled; the rest are ignored", kMaxMasks);
            warnedMaskCount_ = true;
            break;
        }
        // All masks share one point array, and each shape keeps an offset because the array may
        // move as it grows. If the first mask appends 6 points and the second 9, the second is
        // stored with offset 6 and count 9.
        const uint32_t first = static_cast<uint32_t>(maskPoints_.size());
        m->AppendWorldTriangles(maskPoints_);
        maskShapes_.push_back({m, first, static_cast<uint32_t>(maskPoints_.size()) - first});
    }
    // Masks are rebuilt for this frame's poses; the storage stays.
    for (auto& r : regions_) r->used = false;
}

// Returns the union of the masks in the set, built on first use and shared by later renderables
// with the same set until CollectMasks marks the regions unused. Regions are held by pointer, so
// one already handed out stays put when regions_ grows.
MaskRegion* RenderSystem::RegionFor(uint64_t set) {
    CachedRegion* spare = nullptr;
    for (auto& r : regions_) {
        if (r->used && r->set == set) return &r->region;
        if (!r->used && !spare) spare = r.get();
    }
    if (!spare) {
        regions_.push_back(std::make_unique<CachedRegion>());
        spare = regions_.back().get();
    }
    spare->set = set;
    spare->used = true;
    spare->region.Clear();
    for (size_t k = 0; k < maskShapes_.size(); ++k) {
        // A set of 5, binary 101, merges shapes 0 and 2.
        if (!(set & (uint64_t{1} << k))) continue;
        const MaskShape& shape = maskShapes_[k];
        for (uint32_t i = 0; i + 2 < shape.pointCount; i += 3) {
            const Vector2* p = maskPoints_.data() + shape.firstPoint + i;
            spare->region.AddTriangle(p[0], p[1], p[2]);
        }
    }
    return &spare->region;
}

void RenderSystem::DrawCamera(Camera& camera) {
    RenderTexture* target = camera.targetTexture.get();
    backend_->SetTarget(target);
    // With other clear flags the target keeps what was drawn before, so cameras can be layered by
    // depth.
    if (camera.clearFlags == CameraClearFlags::SolidColor) backend_->Clear(camera.backgroundColor);

    RenderView view;
    view.camera = &camera;
    view.pixelWidth = camera.pixelWidth();
    view.pixelHeight = camera.pixelHeight();
    view.worldRect = camera.worldRect();
    // The size is half the view's height in world units. Zero is replaced by a tiny value to keep
    // the next division finite.
    const float size = camera.orthographicSize != 0.0f ? camera.orthographicSize : 1e-6f;
    // A target 1280 pixels high with size 5 shows 10 units, which gives 128 pixels a unit.
    const float k = static_cast<float>(view.pixelHeight) / (2.0f * size);
    view.pixelsPerUnit = k;
    const float halfW = size * camera.aspect(), halfH = size;
    const Vector3 pos = camera.transform()->position();
    const Quaternion rot = camera.transform()->rotation();
    const Vector3 right = rot * Vector3::right(), up = rot * Vector3::up();
    // Measures a point along the camera's right and up axes from the view's top-left corner, then
    // scales to pixels. With k 128, size 5 and aspect 0.5625, an unrotated camera at the origin
    // puts world (0, 0) at (360, 640) and (1, 1) at (488, 512): y is negated because pixels count
    // downwards.
    Projection proj{k * right.x,
                    k * right.y,
                    k * (halfW - pos.x * right.x - pos.y * right.y),
                    -k * up.x,
                    -k * up.y,
                    k * (halfH + pos.x * up.x + pos.y * up.y)};

    items_.clear();
    const int mask = camera.cullingMask;
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.space != RenderSpace::World || !e.hasBounds) continue;
        if (!(mask & (1 << (e.objectLayer & 31)))) continue;
        if (!e.bounds.Intersects(view.worldRect)) continue;
        items_.push_back({e.layerValue, e.order, e.submit, i});
    }
    // std::sort keeps no order among equals, so submit order has to settle ties or overlapping
    // sprites could swap from frame to frame.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.submit < b.submit;
    });

    drawList_.Clear();
    for (const Item& item : items_) {
        IRenderable* r = entries_[item.entry].renderable;
        const SpriteMaskInteraction interaction = r->renderMaskInteraction();
        MaskRegion* region = nullptr;
        if (interaction != SpriteMaskInteraction::None) {
            // Gathers the masks that affect this layer and order, one bit each.
            uint64_t set = 0;
            for (size_t m = 0; m < maskShapes_.size(); ++m)
                if (maskShapes_[m].mask->Affects(item.layer, item.order)) set |= uint64_t{1} << m;
            // With no mask in effect, something visible only inside masks has nothing to show.
            // Something visible outside them is drawn whole, through the null region.
            if (set == 0 && interaction == SpriteMaskInteraction::VisibleInsideMask) continue;
            if (set != 0) region = RegionFor(set);
        }
        mesh_.Clear();
        r->BuildMesh(mesh_, view);
        if (mesh_.empty()) continue;
        ++stats_.renderablesDrawn;
        Emit(mesh_, proj, region, interaction);
    }
    drawList_.Submit(*backend_);
    // Added, not assigned: drawList_ holds one pass at a time and a frame can have several.
    stats_.drawCalls += static_cast<int>(drawList_.runs().size());
    stats_.triangles += static_cast<int>(drawList_.triangleCount());
}

void RenderSystem::DrawOverlays() {
    items_.clear();
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        // The layer is a placeholder that the sort below ignores. Overlays are neither culled nor
        // masked.
        if (e.space == RenderSpace::ScreenOverlay) items_.push_back({0, e.order, e.submit, i});
    }
    if (items_.empty()) return;
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        return a.order != b.order ? a.order < b.order : a.submit < b.submit;
    });
    int w = 0, h = 0;
    GetScreenSize(w, h);
    RenderView view;
    view.pixelWidth = w;
    view.pixelHeight = h;
    view.worldRect = Aabb2D{{0, 0}, {static_cast<float>(w), static_cast<float>(h)}};
    // Overlay meshes are already in pixels, with y up from the bottom edge, so only y is turned
    // over: on a screen 1280 high, y 100 lands at 1180.
    const Projection screen{1, 0, 0, 0, -1, static_cast<float>(h)};
    drawList_.Clear();
    for (const Item& item : items_) {
        mesh_.Clear();
        entries_[item.entry].renderable->BuildMesh(mesh_, view);
        if (mesh_.empty()) continue;
        ++stats_.renderablesDrawn;
        Emit(mesh_, screen, nullptr, SpriteMaskInteraction::None);
    }
    drawList_.Submit(*backend_);
    stats_.drawCalls += static_cast<int>(drawList_.runs().size());
    stats_.triangles += static_cast<int>(drawList_.triangleCount());
}

// Appends a mesh to drawList_ batch by batch. A null region means no clipping, and then the
// interaction is not read.
void RenderSystem::Emit(const MeshBuilder& mesh, const Projection& p, MaskRegion* region,
                        SpriteMaskInteraction interaction) {
    const auto vertices = mesh.vertices();
    const auto indices = mesh.indices();
    auto project = [&](const MeshVertex& v, BlendMode blend) {
        return ToDrawVertex(v, p.ax * v.position.x + p.bx * v.position.y + p.cx,
                            p.ay * v.position.x + p.by * v.position.y + p.cy, blend);
    };
    for (const MeshBatch& batch : mesh.batches()) {
        if (batch.indexCount == 0) continue;
        // Set before runVertexCount is read below, because a change of texture or blend mode
        // begins another run and vertex numbers count within the run.
        drawList_.SetMaterial(batch.texture, batch.blend);
        const uint32_t* idx = indices.data() + batch.firstIndex;
        if (!region) {
            // Batches use a contiguous range of vertices: project it once, keep the indices.
            uint32_t lo = idx[0], hi = idx[0];
            for (uint32_t k = 1; k < batch.indexCount; ++k) {
                lo = std::min(lo, idx[k]);
                hi = std::max(hi, idx[k]);
            }
            // Indices 4, 5, 6, 4, 6, 7 give lo 4 and hi 7, so four vertices are added. With base
            // 10 the first triangle becomes 10, 11, 12.
            const int base = drawList_.runVertexCount();
            for (uint32_t v = lo; v <= hi; ++v) drawList_.AddVertex(project(vertices[v], batch.blend));
            for (uint32_t k = 0; k + 2 < batch.indexCount; k += 3)
                drawList_.AddTriangle(base + static_cast<int>(idx[k] - lo), base + static_cast<int>(idx[k + 1] - lo),
                                      base + static_cast<int>(idx[k + 2] - lo));
            continue;
        }
        // Clipped: triangles wholly inside (or, for outside masking, wholly away from) the mask
        // keep their vertices, shared as the renderer made them, so quads stay quads. The
        // others are cut against the region; the pieces take colour and uv from the triangle
        // they were cut from, at their new corners.
        const uint32_t lo = *std::min_element(idx, idx + batch.indexCount);
        const uint32_t hi = *std::max_element(idx, idx + batch.indexCount);
        // One slot for each index from lo to hi, holding the vertex's number in the run, or -1
        // until a kept triangle first needs it.
        remap_.assign(hi - lo + 1, -1);
        const bool inside = interaction == SpriteMaskInteraction::VisibleInsideMask;
        // Outside masking swaps the two whole-triangle cases; a triangle that is neither kept nor
        // dropped goes on to be cut.
        const MaskRegion::Cover keep = inside ? MaskRegion::Cover::Inside : MaskRegion::Cover::Outside;
        const MaskRegion::Cover drop = inside ? MaskRegion::Cover::Outside : MaskRegion::Cover::Inside;
        for (uint32_t k = 0; k + 2 < batch.indexCount; k += 3) {
            const MeshVertex& a = vertices[idx[k]];
            const MeshVertex& b = vertices[idx[k + 1]];
            const MeshVertex& c = vertices[idx[k + 2]];
            // A triangle without area covers nothing, and barycentric weights cannot be worked out
            // from it.
            if (clip::Cross(b.position - a.position, c.position - a.position) == 0.0f) continue;
            const MaskRegion::Cover cover = region->Classify(a.position, b.position, c.position);
            if (cover == drop) continue;
            if (cover == keep) {
                int corner[3];
                for (uint32_t j = 0; j < 3; ++j) {
                    int& slot = remap_[idx[k + j] - lo];
                    if (slot < 0) slot = drawList_.AddVertex(project(vertices[idx[k + j]], batch.blend));
                    corner[j] = slot;
                }
                drawList_.AddTriangle(corner[0], corner[1], corner[2]);
                continue;
            }
            const clip::Barycentric bary(a.position, b.position, c.position);
            auto emitPiece = [&](std::span<const Vector2> polygon) {
                const int first = drawList_.runVertexCount();
                for (Vector2 q : polygon) {
                    float wa, wb, wc;
                    // At corner a the weights are 1, 0, 0; halfway from a to b they are 0.5, 0.5,
                    // 0. Blending happens on the mesh's own colours, before project premultiplies
                    // them.
                    bary.Weights(q, wa, wb, wc);
                    MeshVertex v;
                    v.position = q;
                    v.uv = a.uv * wa + b.uv * wb + c.uv * wc;
                    v.color = a.color * wa + b.color * wb + c.color * wc;
                    drawList_.AddVertex(project(v, batch.blend));
                }
                // Splits the piece into a fan from its first corner, which relies on the piece
                // being convex. Five corners give (0, 1, 2), (0, 2, 3) and (0, 3, 4); fewer than
                // three give nothing.
                for (int i = 1; i + 1 < static_cast<int>(polygon.size()); ++i)
                    drawList_.AddTriangle(first, first + i, first + i + 1);
            };
            if (inside)
                region->ForEachInside(a.position, b.position, c.position, emitPiece);
            else
                region->ForEachOutside(a.position, b.position, c.position, emitPiece);
        }
    }
}

}  // namespace engine
