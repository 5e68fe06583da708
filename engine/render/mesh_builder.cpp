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

// A fixed order of vertices, so a segment is always walked from the same end.
bool Before(const MeshVertex& p, const MeshVertex& q) {
    if (p.uv.x != q.uv.x) return p.uv.x < q.uv.x;
    if (p.uv.y != q.uv.y) return p.uv.y < q.uv.y;
    if (p.position.x != q.position.x) return p.position.x < q.position.x;
    return p.position.y < q.position.y;
}

// Exactly the same point: Vector2's == allows for rounding, and merging corners that are merely
// close would leave the neighbouring piece with a corner this one lacks.
bool Same(Vector2 p, Vector2 q) { return p.x == q.x && p.y == q.y; }

}  // namespace

uint32_t MeshBuilder::AddCarrier(const MeshVertex& p, const MeshVertex& q) {
    carriers_.push_back(Before(p, q) ? std::array<MeshVertex, 2>{p, q} : std::array<MeshVertex, 2>{q, p});
    return static_cast<uint32_t>(carriers_.size() - 1);
}

// A crossing is computed on the whole segment the cut edge lies on (a triangle edge, or a
// cell line's chord through the triangle), from its ends in a fixed order, never from the
// ends of the already cut edge. So the cells on both sides of a cell line, and the two
// triangles sharing an edge, get bit-identical corners: the software renderer truncates
// corners to whole pixels, and a corner a rounding step away from its neighbour's shows as a
// one-pixel crack or a doubly drawn seam. A corner lying on the line is kept as it is, not
// joined by a crossing equal to itself: a repeated corner makes a triangle without area, and
// the software renderer may take that for half a rectangle and drop the triangle before it.
void MeshBuilder::CutAlong(const std::vector<CutCorner>& in, int axis, float value, bool keepAbove,
                           std::vector<CutCorner>& out) {
    out.clear();
    const size_t n = in.size();
    if (n < 3) return;
    auto coordinate = [axis](const MeshVertex& v) { return axis == 0 ? v.uv.x : v.uv.y; };
    auto distance = [&](const MeshVertex& v) { return keepAbove ? coordinate(v) - value : value - coordinate(v); };
    auto crossing = [&](const CutCorner& from, const CutCorner& to) {
        const std::array<MeshVertex, 2>& s = carriers_[from.carrier];
        const float span = coordinate(s[1]) - coordinate(s[0]);
        // A carrier parallel to the line cannot be crossed; rounding aside, fall back to the edge.
        const MeshVertex& p = span != 0.0f ? s[0] : (Before(from.vertex, to.vertex) ? from.vertex : to.vertex);
        const MeshVertex& q = span != 0.0f ? s[1] : (Before(from.vertex, to.vertex) ? to.vertex : from.vertex);
        const float t = (value - coordinate(p)) / (coordinate(q) - coordinate(p));
        MeshVertex m;
        m.position = p.position + (q.position - p.position) * t;
        m.uv = p.uv + (q.uv - p.uv) * t;
        m.color = p.color + (q.color - p.color) * t;
        (axis == 0 ? m.uv.x : m.uv.y) = value;
        return m;
    };
    const CutCorner* prev = &in[n - 1];
    float prevD = distance(prev->vertex);
    for (size_t i = 0; i < n; ++i) {
        const CutCorner& cur = in[i];
        const float curD = distance(cur.vertex);
        // The edge prev -> cur goes on along prev's carrier after the crossing.
        if ((prevD > 0.0f && curD < 0.0f) || (prevD < 0.0f && curD > 0.0f))
            out.push_back({crossing(*prev, cur), prev->carrier});
        if (curD >= 0.0f) out.push_back(cur);
        prev = &cur;
        prevD = curD;
    }
    if (out.size() < 3) {
        out.clear();
        return;
    }
    // The edge between the two corners on the line runs along it: its carrier is that chord.
    for (size_t k = 0; k < out.size(); ++k) {
        CutCorner& here = out[k];
        const CutCorner& next = out[(k + 1) % out.size()];
        if (distance(here.vertex) == 0.0f && distance(next.vertex) == 0.0f)
            here.carrier = AddCarrier(here.vertex, next.vertex);
    }
}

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

    auto pieceArea = [](std::span<const CutCorner> p) {
        float sum = 0.0f;
        for (size_t i = 1; i + 1 < p.size(); ++i)
            sum += clip::Cross(p[i].vertex.uv - p[0].vertex.uv, p[i + 1].vertex.uv - p[0].vertex.uv);
        return std::fabs(sum);
    };
    carriers_.clear();
    const CutCorner tri[3] = {{a, AddCarrier(a, b)}, {b, AddCarrier(b, c)}, {c, AddCarrier(c, a)}};
    // The whole triangle in one cell: no cutting.
    if (u1 - u0 == 1.0f && v1 - v0 == 1.0f) {
        AddMappedPiece(tri, {u0, v0}, uvRect, repeat);
        return;
    }
    const float area = pieceArea(tri);
    if (area == 0.0f) return;  // no area in texture space: nothing sensible to sample
    for (float cu = u0; cu < u1; cu += 1.0f) {
        // One column, then the cells of that column.
        clipB_.assign(tri, tri + 3);
        if (repeat || cu >= 0.0f) {
            CutAlong(clipB_, 0, cu, true, clipA_);
            clipB_.swap(clipA_);
        }
        if (repeat || cu < 1.0f) {
            CutAlong(clipB_, 0, cu + 1.0f, false, clipA_);
            clipB_.swap(clipA_);
        }
        if (clipB_.empty()) continue;
        column_ = clipB_;
        for (float cv = v0; cv < v1; cv += 1.0f) {
            clipB_ = column_;
            if (repeat || cv >= 0.0f) {
                CutAlong(clipB_, 1, cv, true, clipA_);
                clipB_.swap(clipA_);
            }
            if (repeat || cv < 1.0f) {
                CutAlong(clipB_, 1, cv + 1.0f, false, clipA_);
                clipB_.swap(clipA_);
            }
            if (clipB_.size() < 3 || pieceArea(clipB_) == 0.0f) continue;
            AddMappedPiece(clipB_, {cu, cv}, uvRect, repeat);
        }
    }
}

// A piece may have corners lying on a straight side (where a neighbouring piece has a corner).
// It is split as a fan from a corner that turns and whose neighbours turn too: then no triangle
// is flat and every side, with the corners on it, belongs to exactly one triangle, so the
// neighbour's corner is met instead of lying on an edge here (a T-junction the rasteriser can
// crack open). Without such a corner, an ear is cut off at a turning corner first, which makes
// its neighbours turn.
void MeshBuilder::AddMappedPiece(std::span<const CutCorner> polygon, Vector2 cell, const Rect& uvRect, bool repeat) {
    const uint32_t first = static_cast<uint32_t>(vertices_.size());
    for (const CutCorner& p : polygon) {
        if (vertices_.size() > first && Same(vertices_.back().position, p.vertex.position)) continue;
        MeshVertex v = p.vertex;
        Vector2 local = v.uv;
        if (repeat) local = local - cell;
        local.x = std::clamp(local.x, 0.0f, 1.0f);
        local.y = std::clamp(local.y, 0.0f, 1.0f);
        v.uv = MapIntoRect(local, uvRect);
        AddVertex(v);
    }
    while (vertices_.size() > first + 1 && Same(vertices_.back().position, vertices_[first].position)) vertices_.pop_back();
    const uint32_t count = static_cast<uint32_t>(vertices_.size()) - first;
    if (count < 3) {
        vertices_.resize(first);
        return;
    }
    auto at = [&](uint32_t k) { return vertices_[first + k].position; };
    float winding = 0.0f;
    for (uint32_t i = 1; i + 1 < count; ++i) winding += clip::Cross(at(i) - at(0), at(i + 1) - at(0));
    if (winding == 0.0f) {
        vertices_.resize(first);
        return;
    }
    ring_.clear();
    for (uint32_t k = 0; k < count; ++k) ring_.push_back(k);
    auto turns = [&](size_t k) {
        const size_t m = ring_.size();
        const Vector2 p = at(ring_[(k + m - 1) % m]), q = at(ring_[k % m]), r = at(ring_[(k + 1) % m]);
        return clip::Cross(q - p, r - q) * winding > 0.0f;
    };
    while (ring_.size() > 3) {
        const size_t m = ring_.size();
        size_t apex = m;
        for (size_t k = 0; k < m && apex == m; ++k)
            if (turns(k + m - 1) && turns(k) && turns(k + 1)) apex = k;
        if (apex < m) {
            for (size_t k = 1; k + 1 < m; ++k)
                AddTriangle(first + ring_[apex], first + ring_[(apex + k) % m], first + ring_[(apex + k + 1) % m]);
            return;
        }
        size_t ear = m;
        for (size_t k = 0; k < m && ear == m; ++k)
            if (turns(k)) ear = k;
        if (ear == m) return;  // nothing turns: no area left
        AddTriangle(first + ring_[(ear + m - 1) % m], first + ring_[ear], first + ring_[(ear + 1) % m]);
        ring_.erase(ring_.begin() + static_cast<std::ptrdiff_t>(ear));
    }
    if (turns(1)) AddTriangle(first + ring_[0], first + ring_[1], first + ring_[2]);
}

}  // namespace engine
