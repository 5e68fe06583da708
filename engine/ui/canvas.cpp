/*
 * Places a canvas on the screen or in the world, turns the graphics below it into triangles and
 * finds which of them a pointer hits. BoundsTree, DrawTree and HitTree walk the transforms by the
 * same rules: an inactive object ends its branch, and a nested canvas that overrides sorting is
 * left to its own walk. Render mode, scale and camera come from the root canvas. Drawing shares
 * clip_, a stack of half-planes pushed on the way down and cut back on the way up, and the scratch
 * buffers mesh_, polyA_ and polyB_, so one canvas cannot build two meshes at once.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_cast.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/geometry/polygon_area.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sorting_layer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

Vector2 XY(Vector3 v) { return {v.x, v.y}; }

// Whether `t` clips its children: an enabled RectMask2D, or a Mask with its graphic.
bool ClipsChildren(const GameObject* go) {
    for (const auto& c : go->components()) {
        if (auto* m = ComponentCast<const Mask>(c.get()); m && m->MaskEnabled()) return true;
        if (auto* m = ComponentCast<const RectMask2D>(c.get()); m && m->isActiveAndEnabled()) return true;
    }
    return false;
}

// A mask found here still clips its children, since ClipsChildren does not look at
// showMaskGraphic; only its own picture is left out.
const Mask* HiddenMaskGraphic(const GameObject* go) {
    for (const auto& c : go->components())
        if (auto* m = ComponentCast<const Mask>(c.get()); m && m->MaskEnabled() && !m->showMaskGraphic) return m;
    return nullptr;
}

// The four edges of a rectangle's world quad as inner half-planes (whatever its winding).
void PushQuadPlanes(const RectTransform& rt, std::vector<clip::HalfPlane>& planes) {
    Vector3 c[4];
    rt.GetWorldCorners(c);
    Vector2 p[4] = {XY(c[0]), XY(c[3]), XY(c[2]), XY(c[1])};  // bottom-left, bottom-right, top-right, top-left
    // A mirrored rectangle comes out clockwise, which would turn the half-planes outward. Swapping
    // two opposite corners reverses the winding: (0,0), (-2,0), (-2,1), (0,1) has a double area of
    // -4, and +4 after the swap.
    if (SignedDoubleArea(std::span<const Vector2>(p, 4)) < 0.0f) std::swap(p[1], p[3]);
    for (int i = 0; i < 4; ++i) planes.push_back(clip::LeftOf(p[i], p[(i + 1) % 4]));
}

// Tests in the rectangle's local space, so rotation and scale need no special care. The point
// borrows the rectangle's own z, and a point exactly on an edge counts as inside.
bool InsideQuad(const RectTransform& rt, Vector3 world) {
    const Vector3 local = rt.InverseTransformPoint({world.x, world.y, rt.position().z});
    const Rect r = rt.rect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace

Canvas::~Canvas() {
    // Covers a canvas destroyed while still registered; EngineDisable clears the flag, so the
    // removal is not done twice.
    if (registeredWithUi_) UiSystem::Get().RemoveCanvas(this);
}

RectTransform* Canvas::rectTransform() const { return ComponentCast<RectTransform>(transform()); }

// Only active and enabled canvases above count, so disabling the outer canvas makes a nested one a
// root.
bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (auto* other = ComponentCast<const Canvas>(c.get()); other && other->isActiveAndEnabled()) return false;
    return true;
}

// Keeps overwriting the result on the way up, so the outermost enabled canvas wins. With none
// above it returns this canvas, never null, and callers rely on that.
Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (auto* other = ComponentCast<const Canvas>(c.get()); other && other->isActiveAndEnabled()) root = other;
    return const_cast<Canvas*>(root);
}

bool Canvas::rendersSeparately() const { return isActiveAndEnabled() && (overrideSorting || isRootCanvas()); }

RenderMode Canvas::effectiveRenderMode() const { return rootCanvas()->renderMode; }

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    auto* scaler = root->GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1.0f;
    const RenderMode mode = root->renderMode;
    // A world-space canvas has no screen size to scale by, so the density setting stands in, or 1
    // if it is not positive.
    if (mode == RenderMode::WorldSpace) return scaler->dynamicPixelsPerUnit > 0.0f ? scaler->dynamicPixelsPerUnit : 1.0f;
    int w = 0, h = 0;
    // Without a camera the screen size is used. UpdateRootPlacement picks its size by the same
    // rule, and the two must agree or the canvas would not fill its target.
    if (mode == RenderMode::ScreenSpaceCamera && root->worldCamera) {
        w = root->worldCamera->pixelWidth();
        h = root->worldCamera->pixelHeight();
    } else {
        RenderSystem::Get().GetScreenSize(w, h);
    }
    return scaler->ScaleFor(static_cast<float>(w), static_cast<float>(h));
}

float Canvas::referencePixelsPerUnit() const {
    auto* scaler = rootCanvas()->GetComponent<CanvasScaler>();
    return scaler && scaler->enabled() && scaler->referencePixelsPerUnit > 0.0f ? scaler->referencePixelsPerUnit : 100.0f;
}

// Null means that screen pixels serve directly as canvas world coordinates, which
// ScreenToCanvasSpace depends on.
Camera* Canvas::eventCamera() const {
    const Canvas* root = rootCanvas();
    switch (root->renderMode) {
        case RenderMode::ScreenSpaceOverlay: return nullptr;
        case RenderMode::ScreenSpaceCamera: return root->worldCamera.get();
        case RenderMode::WorldSpace: return root->worldCamera ? root->worldCamera.get() : Camera::main();
    }
    return nullptr;
}

bool Canvas::ScreenToCanvasSpace(Vector2 screen, Vector3& out) const {
    Camera* cam = eventCamera();
    if (!cam) {
        out = {screen.x, screen.y, 0.0f};
        return true;
    }
    // Points outside the camera's pixels are refused and leave out untouched; the borders
    // themselves are accepted.
    if (screen.x < 0.0f || screen.y < 0.0f || screen.x > static_cast<float>(cam->pixelWidth()) ||
        screen.y > static_cast<float>(cam->pixelHeight()))
        return false;
    out = cam->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    return true;
}

// --- placement ------------------------------------------------------------------------------

void Canvas::UpdateRootPlacement() {
    if (!isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    // World-space canvases keep the transform they were given; only screen-bound roots are placed
    // here.
    if (!rt || renderMode == RenderMode::WorldSpace) return;
    const float s = scaleFactor();
    Camera* cam = renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
    int w = 0, h = 0;
    if (cam) {
        w = cam->pixelWidth();
        h = cam->pixelHeight();
    } else {
        RenderSystem::Get().GetScreenSize(w, h);
    }
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0.5f, 0.5f});
    // The size is in canvas units and the scale below brings it back to pixels: 1920x1080 with s =
    // 2 gives 960x540 units, drawn at scale 2.
    rt->SetSizeDelta({fw / s, fh / s});

    Vector3 position{fw * 0.5f, fh * 0.5f, 0.0f};
    Quaternion rotation = Quaternion::identity();
    float worldScale = s;
    if (cam) {
        // One UI unit covers s pixels of the camera, and a pixel is 2 * size / height units.
        const float unitsPerPixel = fh > 0.0f ? 2.0f * cam->orthographicSize / fh : 1.0f;
        // With fh = 1080, orthographicSize = 5 and s = 2, a pixel is 10 / 1080 units and the scale
        // about 0.0185, so the 540 units of canvas height span 10 world units, the camera's full
        // view.
        worldScale = s * unitsPerPixel;
        rotation = cam->transform()->rotation();
        position = cam->transform()->position() + rotation * Vector3(0, 0, planeDistance);
    }
    if (rt->position() != position || !(rt->rotation() == rotation)) rt->SetPositionAndRotation(position, rotation);
    const Transform* parent = rt->parent();
    const Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
    auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
    // The local scale must cancel the parent's: a world scale of 2 under a parent scaled by 4
    // needs 0.5. An axis on which the parent's scale is zero keeps the undivided value.
    const Vector3 local{div(worldScale, ps.x), div(worldScale, ps.y), div(1.0f, ps.z)};
    const Vector3 ls = rt->localScale();
    if (ls.x != local.x || ls.y != local.y || ls.z != local.z) rt->SetLocalScale(local);
}

void Canvas::EngineEnable() {
    // Comes first because UpdateRootPlacement gives up when there is no RectTransform.
    gameObject()->UseTransform<RectTransform>();
    if (!registeredWithUi_) UiSystem::Get().AddCanvas(this);
    registeredWithUi_ = true;
    UpdateRootPlacement();
}

void Canvas::EngineDisable() {
    if (registeredWithUi_) UiSystem::Get().RemoveCanvas(this);
    registeredWithUi_ = false;
    RenderSystem::Get().Unregister(this);
}

// --- IRenderable ----------------------------------------------------------------------------

RenderSpace Canvas::renderSpace() const {
    const Canvas* root = rootCanvas();
    if (root->renderMode == RenderMode::ScreenSpaceOverlay) return RenderSpace::ScreenOverlay;
    // A camera canvas without a camera is treated as an overlay, in line with eventCamera
    // returning null and placement using the screen size, so drawing and hits stay together.
    if (root->renderMode == RenderMode::ScreenSpaceCamera && !root->worldCamera) return RenderSpace::ScreenOverlay;
    return RenderSpace::World;
}

int Canvas::renderLayerValue() const { return SortingLayer::GetLayerValueFromName(sortingLayerName); }

int Canvas::renderObjectLayer() const { return gameObject() ? gameObject()->layer() : 0; }

// Tells a tree walk to stop at an object whose own canvas overrides sorting; going on would draw
// or hit its graphics twice. A nested canvas without the override stays part of the outer walk.
bool Canvas::DrawnElsewhere(Transform* t) const {
    for (const auto& c : t->gameObject()->components())
        if (auto* other = ComponentCast<const Canvas>(c.get()); other && other != this && other->overrideSorting &&
                                                                 other->isActiveAndEnabled())
            return true;
    return false;
}

bool Canvas::GetWorldBounds(Aabb2D& out) {
    out = Aabb2D{};
    BoundsTree(transform(), out);
    return !out.empty();
}

void Canvas::BoundsTree(Transform* t, Aabb2D& box) {
    if (!t->gameObject()->activeInHierarchy()) return;
    if (t != transform() && DrawnElsewhere(t)) return;
    if (auto* rt = ComponentCast<RectTransform>(t)) {
        bool draws = false;
        for (const auto& c : t->gameObject()->components())
            if (auto* g = ComponentCast<Graphic>(c.get()); g && g->isActiveAndEnabled()) draws = true;
        // The canvas's own rectangle counts even with no graphic on it. Masks are not considered,
        // so the box can be larger than what is visible.
        if (draws || t == transform()) {
            Vector3 corners[4];
            rt->GetWorldCorners(corners);
            for (const Vector3& c : corners) box.Add(XY(c));
        }
    }
    for (Transform* child : t->children()) BoundsTree(child, box);
}

void Canvas::BuildMesh(MeshBuilder& out, const RenderView& view) {
    const Canvas* root = rootCanvas();
    // A camera-space canvas belongs to its camera only.
    if (root->renderMode == RenderMode::ScreenSpaceCamera && root->worldCamera && view.camera &&
        view.camera != root->worldCamera.get())
        return;
    // Starting empty means that masks above this canvas do not cut what it draws.
    clip_.clear();
    // DrawTree applies groups from the canvas object downward, so the starting alpha is taken at
    // the parent; taking it at the canvas would count its own group twice.
    const float alpha = transform()->parent() ? CanvasGroup::AlphaAt(transform()->parent()) : 1.0f;
    DrawTree(transform(), alpha, out);
}

void Canvas::DrawTree(Transform* t, float alpha, MeshBuilder& out) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    if (t != transform() && DrawnElsewhere(t)) return;
    // Group alphas multiply down the tree: 0.5 inside 0.5 gives 0.25, while a group that ignores
    // its parents starts again from 1 and gives 0.5.
    for (const auto& c : go->components())
        if (auto* group = ComponentCast<const CanvasGroup>(c.get()); group && group->isActiveAndEnabled())
            alpha = (group->ignoreParentGroups ? 1.0f : alpha) * group->alpha;

    const Mask* hidden = HiddenMaskGraphic(go);
    for (const auto& c : go->components())
        if (auto* g = ComponentCast<Graphic>(c.get()); g && g->isActiveAndEnabled()) {
            if (hidden && hidden->GetComponent<Graphic>() == g) continue;
            DrawGraphic(*g, alpha, out);
        }

    // The planes are pushed after the object's own graphics are drawn, so a mask cuts its children
    // and not itself. Nested masks add up, and cutting back to the mark keeps these planes off the
    // siblings that follow.
    const size_t mark = clip_.size();
    if (auto* rt = ComponentCast<RectTransform>(t); rt && ClipsChildren(go)) PushQuadPlanes(*rt, clip_);
    for (Transform* child : t->children()) DrawTree(child, alpha, out);
    clip_.resize(mark);
}

void Canvas::DrawGraphic(Graphic& g, float alpha, MeshBuilder& out) {
    Color k = g.tint();
    k.a *= alpha;
    // Written as a negated comparison so that a NaN alpha is dropped too.
    if (!(k.a > 0.0f)) return;
    mesh_.Clear();
    Runtime::SafeCall(&g, "PopulateMesh", [&] { g.PopulateMesh(mesh_); });
    if (mesh_.empty()) return;
    const Matrix4x4& m = g.transform()->localToWorldMatrix();
    for (MeshVertex& v : mesh_.vertices) {
        // Vertices go out in world space with z discarded, so what lies on top is decided by
        // drawing order alone.
        v.position = XY(m.MultiplyPoint({v.position.x, v.position.y, 0.0f}));
        v.color = v.color * k;
    }
    out.SetMaterial(g.mainTexture(), BlendMode::Alpha);
    const auto& vs = mesh_.vertices;
    const auto& is = mesh_.indices;
    if (clip_.empty()) {
        // The graphic's indices count from 0 and must be shifted past what is already there: with
        // 8 vertices in the output, triangle 0, 1, 2 becomes 8, 9, 10.
        const uint32_t base = static_cast<uint32_t>(out.vertices().size());
        for (const MeshVertex& v : vs) out.AddVertex(v);
        for (size_t i = 0; i + 2 < is.size(); i += 3) out.AddTriangle(base + is[i], base + is[i + 1], base + is[i + 2]);
        return;
    }
    for (size_t i = 0; i + 2 < is.size(); i += 3) {
        const MeshVertex& a = vs[is[i]];
        const MeshVertex& b = vs[is[i + 1]];
        const MeshVertex& c = vs[is[i + 2]];
        bool inside = true;
        for (const auto& plane : clip_)
            inside = inside && plane.Distance(a.position) >= 0.0f && plane.Distance(b.position) >= 0.0f &&
                     plane.Distance(c.position) >= 0.0f;
        // The clip region is convex, so three corners inside it mean the whole triangle is, and it
        // can be copied uncut.
        if (inside) {
            const uint32_t first = out.AddVertex(a);
            out.AddVertex(b);
            out.AddVertex(c);
            out.AddTriangle(first, first + 1, first + 2);
            continue;
        }
        // A triangle without area covers nothing and has no usable barycentric weights, so it goes
        // before the cutting starts.
        if (clip::Cross(b.position - a.position, c.position - a.position) == 0.0f) continue;
        polyA_.assign({a.position, b.position, c.position});
        // Each plane cuts what the previous one left, with the two buffers trading places. Fewer
        // than three corners means nothing visible remains.
        for (const auto& plane : clip_) {
            clip::ClipToHalfPlane(polyA_, plane, polyB_);
            polyA_.swap(polyB_);
            if (polyA_.size() < 3) break;
        }
        if (polyA_.size() < 3) continue;
        // The pieces take uv and colour from the triangle they were cut from, at their corners.
        const clip::Barycentric bary(a.position, b.position, c.position);
        const uint32_t first = static_cast<uint32_t>(out.vertices().size());
        for (Vector2 p : polyA_) {
            float wa, wb, wc;
            bary.Weights(p, wa, wb, wc);
            out.AddVertex(MeshVertex{p, a.uv * wa + b.uv * wb + c.uv * wc, a.color * wa + b.color * wb + c.color * wc});
        }
        // The cut polygon stays convex, so a fan from its first corner fills it: five corners give
        // triangles 0-1-2, 0-2-3 and 0-3-4.
        for (uint32_t k2 = 1; k2 + 1 < polyA_.size(); ++k2) out.AddTriangle(first, first + k2, first + k2 + 1);
    }
}

// --- pointer hits ---------------------------------------------------------------------------

void Canvas::Raycast(Vector2 screen, bool ignoreReversedGraphics, std::vector<UiHit>& out) {
    Vector3 world;
    if (!ScreenToCanvasSpace(screen, world)) return;
    // Hits already in the list from earlier calls keep their place; only those added here are
    // sorted, topmost first.
    const size_t first = out.size();
    int depth = 0;
    HitTree(transform(), true, world, ignoreReversedGraphics, depth, out);
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                     [](const UiHit& a, const UiHit& b) { return a.depth > b.depth; });
}

void Canvas::HitTree(Transform* t, bool blocks, Vector3 world, bool ignoreReversed, int& depth,
                     std::vector<UiHit>& out) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    if (t != transform() && DrawnElsewhere(t)) return;
    // A group that turns raycasts off silences everything below it, until a deeper group ignores
    // its parents and blocks raycasts itself.
    for (const auto& c : go->components())
        if (auto* group = ComponentCast<const CanvasGroup>(c.get()); group && group->isActiveAndEnabled())
            blocks = (group->ignoreParentGroups || blocks) && group->blocksRaycasts;

    Vector3 forward{0, 0, 1};
    if (Camera* cam = eventCamera()) forward = cam->transform()->rotation() * Vector3(0, 0, 1);
    for (const auto& c : go->components()) {
        auto* g = ComponentCast<Graphic>(c.get());
        if (!g || !g->isActiveAndEnabled()) continue;
        // The number is taken before the checks, so graphics that cannot be hit still use one up
        // and depth follows drawing order: a background is 0, a label that takes no raycasts 1,
        // the button after it 2.
        const int d = depth++;
        if (!blocks || !g->raycastTarget) continue;
        // A negative dot product means the graphic faces against the viewing direction, so it is
        // seen from behind.
        if (ignoreReversed && Vector3::Dot(t->rotation() * Vector3(0, 0, 1), forward) < 0.0f) continue;
        const Vector3 local = t->InverseTransformPoint({world.x, world.y, t->position().z});
        if (!g->ContainsLocalPoint({local.x, local.y})) continue;
        out.push_back(UiHit{g, d, world});
    }
    // Comes after the object's own graphics, as in DrawTree: the mask limits its children, so
    // parts of them that are cut away cannot be hit.
    if (auto* rt = ComponentCast<RectTransform>(t); rt && ClipsChildren(go) && !InsideQuad(*rt, world)) return;
    for (Transform* child : t->children()) HitTree(child, blocks, world, ignoreReversed, depth, out);
}

}  // namespace engine
