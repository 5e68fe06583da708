#include "engine/render/mesh_builder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/convex_clip.h"

namespace engine {
namespace {

// A triangle may not be cut into more cells than this; a larger repeat is content gone wrong.
constexpr float kMaxCells = 4096.0f;

Vector2 MapIntoRect(Vector2 uv, const Rect& r) { return {r.x + uv.x * r.width, r.y + uv.y * r.height}; }

}  // namespace

void MeshBuilder::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    texture_ = nullptr;
    blend_ = BlendMode::Alpha;
}

void MeshBuilder::SetMaterial(const Texture* texture, BlendMode blend) {
    texture_ = texture;
    blend_ = blend;
}

MeshBatch& MeshBuilder::CurrentBatch() {
    if (batches_.empty() || batches_.back().texture != texture_ || batches_.back().blend != blend_) {
        if (!batches_.empty() && batches_.back().indexCount == 0) batches_.pop_back();
        batches_.push_back(MeshBatch{texture_, blend_, static_cast<uint32_t>(indices_.size()), 0});
    }
    return batches_.back();
}

void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    MeshBatch& batch = CurrentBatch();
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
    batch.indexCount += 3;
}

void MeshBuilder::AddQuad(const MeshVertex& bl, const MeshVertex& br, const MeshVertex& tr, const MeshVertex& tl) {
    const uint32_t a = AddVertex(bl), b = AddVertex(br), c = AddVertex(tr), d = AddVertex(tl);
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

namespace {

// Keeps the part of a convex polygon where uv[axis] >= value (or <= value), carrying every
// attribute along. A crossing is computed from the edge's two ends in one fixed order (not
// from whichever end is kept), so the cells on both sides of a cut, and the two triangles
// sharing an edge, get exactly the same point and tiles meet without a seam.
void ClipUv(const std::vector<MeshVertex>& in, int axis, float value, bool keepAbove, std::vector<MeshVertex>& out) {
    out.clear();
    const size_t n = in.size();
    if (n == 0) return;
    auto coordinate = [axis](const MeshVertex& v) { return axis == 0 ? v.uv.x : v.uv.y; };
    auto distance = [&](const MeshVertex& v) { return keepAbove ? coordinate(v) - value : value - coordinate(v); };
    auto before = [](const MeshVertex& p, const MeshVertex& q) {
        if (p.uv.x != q.uv.x) return p.uv.x < q.uv.x;
        if (p.uv.y != q.uv.y) return p.uv.y < q.uv.y;
        if (p.position.x != q.position.x) return p.position.x < q.position.x;
        return p.position.y < q.position.y;
    };
    auto crossing = [&](const MeshVertex& p, const MeshVertex& q) {
        const MeshVertex& from = before(p, q) ? p : q;
        const MeshVertex& to = before(p, q) ? q : p;
        const float t = (value - coordinate(from)) / (coordinate(to) - coordinate(from));
        MeshVertex m;
        m.position = from.position + (to.position - from.position) * t;
        m.uv = from.uv + (to.uv - from.uv) * t;
        m.color = from.color + (to.color - from.color) * t;
        (axis == 0 ? m.uv.x : m.uv.y) = value;
        return m;
    };
    const MeshVertex* prev = &in[n - 1];
    float prevD = distance(*prev);
    for (size_t i = 0; i < n; ++i) {
        const MeshVertex& cur = in[i];
        const float curD = distance(cur);
        const bool prevIn = prevD >= 0.0f, curIn = curD >= 0.0f;
        if (prevIn != curIn) out.push_back(crossing(*prev, cur));
        if (curIn) out.push_back(cur);
        prev = &cur;
        prevD = curD;
    }
    if (out.size() < 3) out.clear();
}

float DoubleUvArea(std::span<const MeshVertex> p) {
    float sum = 0.0f;
    for (size_t i = 1; i + 1 < p.size(); ++i) sum += clip::Cross(p[i].uv - p[0].uv, p[i + 1].uv - p[0].uv);
    return sum;
}

}  // namespace

void MeshBuilder::AddMappedTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, const Rect& uvRect,
                                    bool repeat) {
    const float umin = std::fmin(a.uv.x, std::fmin(b.uv.x, c.uv.x)), umax = std::fmax(a.uv.x, std::fmax(b.uv.x, c.uv.x));
    const float vmin = std::fmin(a.uv.y, std::fmin(b.uv.y, c.uv.y)), vmax = std::fmax(a.uv.y, std::fmax(b.uv.y, c.uv.y));
    if (!std::isfinite(umin + umax + vmin + vmax)) return;

    // Cells along each axis: whole-number steps when repeating; below 0, inside, above 1 when
    // clamping (the outer cells are unbounded on their far side).
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    if (repeat) {
        u0 = std::floor(umin);
        u1 = std::fmax(u0 + 1.0f, std::ceil(umax));
        v0 = std::floor(vmin);
        v1 = std::fmax(v0 + 1.0f, std::ceil(vmax));
        if ((u1 - u0) * (v1 - v0) > kMaxCells) {
            Log::Warning("a tiled renderer repeats its texture {} x {} times in one triangle; drawing it stretched",
                         u1 - u0, v1 - v0);
            repeat = false;
        }
    }
    if (!repeat) {
        u0 = umin < 0.0f ? -1.0f : 0.0f;
        u1 = umax > 1.0f ? 2.0f : 1.0f;
        v0 = vmin < 0.0f ? -1.0f : 0.0f;
        v1 = vmax > 1.0f ? 2.0f : 1.0f;
    }

    const MeshVertex tri[3] = {a, b, c};
    // The whole triangle in one cell: no cutting.
    if (u1 - u0 == 1.0f && v1 - v0 == 1.0f) {
        AddMappedPiece(tri, {u0, v0}, uvRect, repeat);
        return;
    }
    const float area = std::fabs(DoubleUvArea(tri));
    if (area == 0.0f) return;  // no area in texture space: nothing sensible to sample
    for (float cu = u0; cu < u1; cu += 1.0f) {
        // One column, then the cells of that column.
        clipB_.assign(tri, tri + 3);
        if (repeat || cu >= 0.0f) {
            ClipUv(clipB_, 0, cu, true, clipA_);
            clipB_.swap(clipA_);
        }
        if (repeat || cu < 1.0f) {
            ClipUv(clipB_, 0, cu + 1.0f, false, clipA_);
            clipB_.swap(clipA_);
        }
        if (clipB_.empty()) continue;
        column_ = clipB_;
        for (float cv = v0; cv < v1; cv += 1.0f) {
            clipB_ = column_;
            if (repeat || cv >= 0.0f) {
                ClipUv(clipB_, 1, cv, true, clipA_);
                clipB_.swap(clipA_);
            }
            if (repeat || cv < 1.0f) {
                ClipUv(clipB_, 1, cv + 1.0f, false, clipA_);
                clipB_.swap(clipA_);
            }
            if (clipB_.size() < 3 || std::fabs(DoubleUvArea(clipB_)) <= area * 1e-7f) continue;
            AddMappedPiece(clipB_, {cu, cv}, uvRect, repeat);
        }
    }
}

void MeshBuilder::AddMappedPiece(std::span<const MeshVertex> polygon, Vector2 cell, const Rect& uvRect, bool repeat) {
    const uint32_t first = static_cast<uint32_t>(vertices_.size());
    for (const MeshVertex& p : polygon) {
        MeshVertex v = p;
        Vector2 local = p.uv;
        if (repeat) local = local - cell;
        local.x = std::clamp(local.x, 0.0f, 1.0f);
        local.y = std::clamp(local.y, 0.0f, 1.0f);
        v.uv = MapIntoRect(local, uvRect);
        AddVertex(v);
    }
    for (uint32_t i = 1; i + 1 < polygon.size(); ++i) AddTriangle(first, first + i, first + i + 1);
}

}  // namespace engine
