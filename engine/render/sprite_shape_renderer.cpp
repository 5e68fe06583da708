/*
 * Builds a fill and an edge strip from a spline outline, keeps them as a local-space mesh, and
 * copies that mesh into world space when asked to draw. GetWorldBounds and BuildMesh both find the
 * controller and call Refresh first, so either may come first in a frame. Refresh compares the
 * controller's settings with those of the last build and calls BuildLocal only on a difference.
 * Moving the object therefore costs a transform of the finished vertices, not a new triangulation.
 */
#include "engine/render/sprite_shape_renderer.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/geometry/ear_clipping.h"
#include "engine/geometry/polygon_area.h"

namespace engine {

// The lookup is repeated while the reference is empty, so a controller added later is found on the
// next call.
SpriteShapeController* SpriteShapeRenderer::Controller() {
    if (!controller_) controller_ = GetComponent<SpriteShapeController>();
    return controller_.get();
}

void SpriteShapeRenderer::Refresh(const SpriteShapeController& c) {
    const Texture* fill = c.fillTexture.get();
    // Addresses alone would miss a sprite or texture changed in place, so their versions are
    // compared as well. Colour and blend mode are left out of the comparison because BuildMesh
    // applies the current ones to the copied mesh.
    const uint32_t edgeVersion = c.edgeSprite ? c.edgeSprite->geometryVersion() : 0;
    const uint32_t fillVersion = fill ? fill->contentVersion() : 0;
    if (built_ && madeFrom_ == c.spline && madeEdge_ == c.edgeSprite.get() && madeFill_ == fill &&
        madeEdgeVersion_ == edgeVersion && madeFillVersion_ == fillVersion && madeEdgeHeight_ == c.edgeHeight &&
        madeEdgeOffset_ == c.edgeOffset && madeFillPpu_ == c.fillPixelsPerUnit && madeDetail_ == c.splineDetail)
        return;
    madeFrom_ = c.spline;
    madeEdge_ = c.edgeSprite.get();
    madeFill_ = fill;
    madeEdgeVersion_ = edgeVersion;
    madeFillVersion_ = fillVersion;
    madeEdgeHeight_ = c.edgeHeight;
    madeEdgeOffset_ = c.edgeOffset;
    madeFillPpu_ = c.fillPixelsPerUnit;
    madeDetail_ = c.splineDetail;
    // Set even if the build yields nothing, so a shape with too few points is not rebuilt every
    // frame.
    built_ = true;
    BuildLocal(c);
}

void SpriteShapeRenderer::BuildLocal(const SpriteShapeController& c) {
    local_.Clear();
    localBounds_ = Aabb2D{};
    std::vector<Vector2> outline;
    c.GetOutline(outline);
    const bool closed = !c.spline.isOpenEnded;
    // A single point has no direction to follow. The mesh and bounds stay empty, and
    // GetWorldBounds then answers false.
    if (outline.size() < 2) return;
    for (Vector2 p : outline) localBounds_.Add(p);

    // Fill: the outline's triangulation, the texture tiling in local units.
    if (closed && outline.size() >= 3) {
        std::vector<uint32_t> triangles;
        // A failed triangulation only warns, and whatever triangles came back are still drawn.
        // Since the result is cached, the warning comes once per rebuild rather than once per
        // frame.
        if (!TriangulatePolygon(outline, triangles))
            Log::Warning("SpriteShapeRenderer on '{}': the outline crosses itself; its fill may look wrong",
                         gameObject() ? gameObject()->name() : std::string("?"));
        local_.SetMaterial(c.fillTexture.get(), blendMode);
        const float ppu = c.fillPixelsPerUnit > 0 ? c.fillPixelsPerUnit : 100.0f;
        const float tw = c.fillTexture ? static_cast<float>(c.fillTexture->width()) : 1.0f;
        const float th = c.fillTexture ? static_cast<float>(c.fillTexture->height()) : 1.0f;
        auto fillVertex = [&](Vector2 p) {
            // At 100 pixels per unit a 200 pixel wide texture repeats every 2 units, so a point at
            // x 3 gets u 1.5. Positions are local, so the tiling moves with the object.
            return MeshVertex{p, c.fillTexture ? Vector2{p.x * ppu / tw, p.y * ppu / th} : Vector2{}, Color::white()};
        };
        for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const MeshVertex a = fillVertex(outline[triangles[i]]), b = fillVertex(outline[triangles[i + 1]]),
                             d = fillVertex(outline[triangles[i + 2]]);
            if (c.fillTexture)
                local_.AddMappedTriangle(a, b, d, Rect{0, 0, 1, 1}, true);
            else
                local_.AddTriangle(local_.AddVertex(a), local_.AddVertex(b), local_.AddVertex(d));
        }
    }

    // Edge: a strip along the outline, the sprite repeating along it at its own aspect.
    if (!c.edgeSprite || !c.edgeSprite->texture()) return;
    const Sprite& edge = *c.edgeSprite;
    const float spriteW = edge.rect().width / edge.pixelsPerUnit();
    const float spriteH = edge.rect().height / edge.pixelsPerUnit();
    const float height = c.edgeHeight > 0 ? c.edgeHeight : spriteH;
    // Scales the sprite's width with the strip's thickness: a sprite of 2 by 1 units on a strip
    // 0.5 thick repeats every 1 unit.
    const float tileLength = spriteW * (height / spriteH);
    // Written as a negation so that NaN is caught too, as when a sprite of zero height and no
    // edgeHeight gives 0 / 0.
    if (!(tileLength > 0.0f)) return;
    const float tw = static_cast<float>(edge.texture()->width()), th = static_cast<float>(edge.texture()->height());
    const Rect uvRect{edge.rect().x / tw, edge.rect().y / th, edge.rect().width / tw, edge.rect().height / th};
    // Outward is to the right of travel on a counter-clockwise outline.
    const float winding = SignedDoubleArea(outline) >= 0.0f ? 1.0f : -1.0f;
    const size_t n = outline.size();
    // A closed outline makes its first point twice, because u is 0 at the start of the strip but
    // the full length over tileLength at its end.
    const size_t points = closed ? n + 1 : n;
    auto at = [&](size_t i) { return outline[i % n]; };
    auto direction = [&](size_t from, size_t to) { return (at(to) - at(from)).normalized(); };
    // The offset shifts thickness from one side to the other and the sum stays at height: height 1
    // with offset 0.25 gives 0.75 outside and 0.25 inside.
    const float outer = height * (0.5f + c.edgeOffset), inner = height * (0.5f - c.edgeOffset);

    local_.SetMaterial(edge.texture().get(), blendMode);
    MeshVertex prevIn, prevOut;
    float distance = 0.0f;
    for (size_t i = 0; i < points; ++i) {
        Vector2 dIn, dOut;
        if (closed) {
            // Adding n before subtracting keeps the unsigned index from wrapping below zero at the
            // first point.
            dIn = direction(i + n - 1, i);
            dOut = direction(i, i + 1);
        } else {
            // The ends of an open outline have one neighbouring segment, which serves as both
            // directions and gives a square end.
            dIn = i > 0 ? direction(i - 1, i) : direction(0, 1);
            dOut = i + 1 < n ? direction(i, i + 1) : dIn;
        }
        // Turns each direction a quarter to its outward side: travel along (1, 0) with winding 1
        // gives (0, -1).
        const Vector2 nIn{dIn.y * winding, -dIn.x * winding}, nOut{dOut.y * winding, -dOut.x * winding};
        Vector2 miter = (nIn + nOut).normalized();
        // Where the outline doubles back on itself the two normals cancel out, so the outgoing one
        // is used.
        if (miter.sqrMagnitude() == 0.0f) miter = nOut;
        // Lengthens the miter so the strip keeps its thickness around a bend. A right angle gives
        // 1 / 0.707, about 1.41; the floor of 0.5 stops sharp corners at twice the length instead
        // of letting them spike.
        const float scale = 1.0f / std::fmax(Vector2::Dot(miter, nOut), 0.5f);
        if (i > 0) distance += Vector2::Distance(at(i - 1), at(i));
        const float u = distance / tileLength;
        const MeshVertex vIn{at(i) - miter * (inner * scale), {u, 0.0f}, Color::white()};
        const MeshVertex vOut{at(i) + miter * (outer * scale), {u, 1.0f}, Color::white()};
        // The strip reaches past the outline, so its own points must widen the bounds.
        localBounds_.Add(vIn.position);
        localBounds_.Add(vOut.position);
        if (i > 0) {
            local_.AddMappedTriangle(prevIn, vIn, vOut, uvRect, true);
            local_.AddMappedTriangle(prevIn, vOut, prevOut, uvRect, true);
        }
        prevIn = vIn;
        prevOut = vOut;
    }
}

bool SpriteShapeRenderer::GetWorldBounds(Aabb2D& out) {
    SpriteShapeController* c = Controller();
    if (!c) return false;
    Refresh(*c);
    // An open spline without an edge sprite has outline bounds but no triangles, and counts as
    // having nothing to show.
    if (local_.empty() || localBounds_.empty()) return false;
    const Matrix4x4& m = transform()->localToWorldMatrix();
    out = Aabb2D{};
    // All four corners are transformed, since a rotated box can have its extremes at any of them.
    const Vector2 corners[4] = {localBounds_.min, localBounds_.max, {localBounds_.min.x, localBounds_.max.y},
                                {localBounds_.max.x, localBounds_.min.y}};
    for (Vector2 p : corners) {
        const Vector3 w = m.MultiplyPoint(Vector3(p.x, p.y, 0.0f));
        out.Add({w.x, w.y});
    }
    return true;
}

void SpriteShapeRenderer::BuildMesh(MeshBuilder& out, const RenderView&) {
    SpriteShapeController* c = Controller();
    if (!c) return;
    Refresh(*c);
    const Matrix4x4& m = transform()->localToWorldMatrix();
    const auto vertices = local_.vertices();
    const auto indices = local_.indices();
    for (const MeshBatch& batch : local_.batches()) {
        out.SetMaterial(batch.texture, blendMode);
        // Each batch's vertices are copied once, in the order its indices first use them.
        const uint32_t base = static_cast<uint32_t>(out.vertices().size());
        // Finds the span of vertices the batch uses. They are copied in their stored order, so
        // index i lands at base + i - lowest: with lowest 4 and base 20, index 7 becomes 23.
        uint32_t lowest = UINT32_MAX, highest = 0;
        for (uint32_t k = 0; k < batch.indexCount; ++k) {
            lowest = std::min(lowest, indices[batch.firstIndex + k]);
            highest = std::max(highest, indices[batch.firstIndex + k]);
        }
        if (batch.indexCount == 0) continue;
        for (uint32_t v = lowest; v <= highest; ++v) {
            MeshVertex w = vertices[v];
            const Vector3 p = m.MultiplyPoint(Vector3(w.position.x, w.position.y, 0.0f));
            w.position = {p.x, p.y};
            // The cached vertices are white; the current tint replaces that here, so changing it
            // needs no rebuild.
            w.color = color;
            out.AddVertex(w);
        }
        for (uint32_t k = 0; k + 2 < batch.indexCount; k += 3)
            out.AddTriangle(base + indices[batch.firstIndex + k] - lowest, base + indices[batch.firstIndex + k + 1] - lowest,
                            base + indices[batch.firstIndex + k + 2] - lowest);
    }
}

}  // namespace engine
