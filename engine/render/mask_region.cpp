#include "engine/render/mask_region.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <tuple>

namespace engine {
namespace {

bool Before(Vector2 p, Vector2 q) { return p.x < q.x || (p.x == q.x && p.y < q.y); }
bool Same(Vector2 p, Vector2 q) { return p.x == q.x && p.y == q.y; }

}  // namespace

void MaskRegion::Clear() {
    lines_.clear();
    corners_.clear();
    pieces_.clear();
    bounds_ = Aabb2D{};
}

uint32_t MaskRegion::AddLine(Vector2 p, Vector2 q) {
    lines_.push_back(Before(q, p) ? Line{q, p} : Line{p, q});
    return static_cast<uint32_t>(lines_.size() - 1);
}

float MaskRegion::SideDistance(uint32_t line, int side, Vector2 p) const {
    const Line& l = lines_[line];
    const float d = clip::Cross(l.b - l.a, p - l.a);
    return side > 0 ? d : -d;
}

Vector2 MaskRegion::Intersect(uint32_t first, uint32_t second, Vector2 from, Vector2 to, float dFrom, float dTo) const {
    const Line* e = &lines_[first];
    const Line* l = &lines_[second];
    // Lines that share an input point meet there.
    for (Vector2 p : {e->a, e->b})
        if (Same(p, l->a) || Same(p, l->b)) return p;
    // One fixed order of the two lines, so both neighbours compute the very same point.
    const auto key = [](const Line& x) { return std::make_tuple(x.a.x, x.a.y, x.b.x, x.b.y); };
    if (key(*l) < key(*e)) std::swap(e, l);
    const Vector2 d1 = e->b - e->a, d2 = l->b - l->a;
    const float denominator = clip::Cross(d1, d2);
    if (denominator != 0.0f) {
        const float t = clip::Cross(l->a - e->a, d2) / denominator;
        const Vector2 p = e->a + d1 * t;
        // Nearly parallel lines put the meeting point far off; trust it only on the segment.
        const float slack = 1e-4f * (std::fabs(to.x - from.x) + std::fabs(to.y - from.y)) + 1e-6f;
        if (p.x >= std::fmin(from.x, to.x) - slack && p.x <= std::fmax(from.x, to.x) + slack &&
            p.y >= std::fmin(from.y, to.y) - slack && p.y <= std::fmax(from.y, to.y) + slack)
            return p;
    }
    const float t = dFrom / (dFrom - dTo);
    return from + (to - from) * t;
}

void MaskRegion::ClipByLine(std::span<const Corner> in, uint32_t line, int side, std::vector<Corner>& out) const {
    out.clear();
    const size_t n = in.size();
    if (n == 0) return;
    // A corner met twice in a row (a cut through a corner) would leave a zero-length edge,
    // whose line says nothing about the polygon; keep only the later one, with its edge.
    auto push = [&out](Corner c) {
        if (!out.empty() && Same(out.back().p, c.p))
            out.back() = c;
        else
            out.push_back(c);
    };
    Corner prev = in[n - 1];
    float prevD = SideDistance(line, side, prev.p);
    for (size_t i = 0; i < n; ++i) {
        const Corner& cur = in[i];
        const float curD = SideDistance(line, side, cur.p);
        const bool prevIn = prevD >= 0.0f, curIn = curD >= 0.0f;
        if (prevIn != curIn) {
            const Vector2 x = Intersect(prev.line, line, prev.p, cur.p, prevD, curD);
            // Leaving: the edge from here runs along the cutting line, with the polygon on the
            // kept side; entering: along the edge being cut, as before.
            push(prevIn ? Corner{x, line, side} : Corner{x, prev.line, prev.side});
        }
        if (curIn) push(cur);
        prev = cur;
        prevD = curD;
    }
    while (out.size() > 1 && Same(out.back().p, out.front().p)) out.pop_back();
    if (out.size() < 3) out.clear();
}

float MaskRegion::DoubleArea(std::span<const Corner> polygon) {
    const size_t n = polygon.size();
    if (n < 3) return 0.0f;
    const Vector2 origin = polygon[0].p;
    float sum = 0.0f;
    for (size_t i = 1; i + 1 < n; ++i) sum += clip::Cross(polygon[i].p - origin, polygon[i + 1].p - origin);
    return sum;
}

Aabb2D MaskRegion::BoxOf(std::span<const Corner> polygon) {
    Aabb2D box;
    for (const Corner& c : polygon) box.Add(c.p);
    return box;
}

void MaskRegion::TriangleCorners(Vector2 a, Vector2 b, Vector2 c, Corner (&out)[3]) {
    if (clip::Cross(b - a, c - a) < 0.0f) std::swap(b, c);
    // Counter-clockwise, the inside is left of each edge: the positive side of its line when
    // the edge runs the line's way (lower point first), the negative side otherwise.
    auto corner = [this](Vector2 from, Vector2 to) {
        return Corner{from, AddLine(from, to), Before(from, to) ? 1 : -1};
    };
    out[0] = corner(a, b);
    out[1] = corner(b, c);
    out[2] = corner(c, a);
}

void MaskRegion::Emitted(std::span<const Corner> polygon) {
    emitted_.clear();
    for (const Corner& c : polygon) emitted_.push_back(c.p);
}

void MaskRegion::AddTriangle(Vector2 a, Vector2 b, Vector2 c) {
    Corner tri[3];
    const size_t lineMark = lines_.size();
    TriangleCorners(a, b, c, tri);
    const float area = DoubleArea(tri);
    if (!(area > 0.0f) || !std::isfinite(area)) {
        lines_.resize(lineMark);
        return;
    }
    const Aabb2D box = BoxOf(tri);
    // Only the part not yet covered joins, so no point of the region is covered twice.
    work_.Clear();
    work_.Add(tri);
    const size_t existing = pieces_.size();
    for (size_t i = 0; i < existing && work_.size() > 0; ++i) {
        if (!pieces_[i].box.Intersects(box)) continue;
        const Piece piece = pieces_[i];
        SubtractPiece(work_, piece, SliverArea(area, piece));
    }
    for (size_t i = 0; i < work_.size(); ++i) {
        auto polygon = work_[i];
        const float pieceArea = DoubleArea(polygon);
        if (!(pieceArea > 0.0f)) continue;
        Piece piece{static_cast<uint32_t>(corners_.size()), static_cast<uint32_t>(polygon.size()), BoxOf(polygon),
                    pieceArea};
        corners_.insert(corners_.end(), polygon.begin(), polygon.end());
        pieces_.push_back(piece);
        bounds_.Add(piece.box);
    }
}

bool MaskRegion::IntersectPiece(std::span<const Corner> polygon, const Piece& piece, float sliverArea) {
    clipA_.assign(polygon.begin(), polygon.end());
    for (const Corner& edge : PieceAt(piece)) {
        ClipByLine(clipA_, edge.line, edge.side, clipB_);
        clipA_.swap(clipB_);
        if (clipA_.empty()) return false;
    }
    return std::fabs(DoubleArea(clipA_)) > sliverArea;
}

bool MaskRegion::Separated(std::span<const Corner> polygon, std::span<const Corner> edges) const {
    // Convex shapes that do not overlap are apart along an edge of one of them.
    for (const Corner& e : edges)
        if (std::all_of(polygon.begin(), polygon.end(),
                        [&](const Corner& c) { return SideDistance(e.line, e.side, c.p) <= 0.0f; }))
            return true;
    for (const Corner& e : polygon)
        if (std::all_of(edges.begin(), edges.end(),
                        [&](const Corner& c) { return SideDistance(e.line, e.side, c.p) <= 0.0f; }))
            return true;
    return false;
}

MaskRegion::Cover MaskRegion::Classify(Vector2 a, Vector2 b, Vector2 c) {
    Corner tri[3];
    const size_t lineMark = lines_.size();
    TriangleCorners(a, b, c, tri);
    const Aabb2D box = BoxOf(tri);
    Cover cover = Cover::Outside;
    if (box.Intersects(bounds_)) {
        for (const Piece& piece : pieces_) {
            if (!piece.box.Intersects(box)) continue;
            const auto edges = PieceAt(piece);
            const bool inside = std::all_of(edges.begin(), edges.end(), [&](const Corner& e) {
                return std::all_of(std::begin(tri), std::end(tri),
                                   [&](const Corner& k) { return SideDistance(e.line, e.side, k.p) >= 0.0f; });
            });
            if (inside) {
                cover = Cover::Inside;
                break;
            }
            if (!Separated(tri, edges)) {
                cover = Cover::Partly;
                break;
            }
        }
    }
    lines_.resize(lineMark);
    return cover;
}

void MaskRegion::SubtractPiece(PolygonList& list, const Piece& piece, float sliverArea) {
    const auto edges = PieceAt(piece);
    next_.Clear();
    for (size_t k = 0; k < list.size(); ++k) {
        const auto polygon = list[k];
        if (!BoxOf(polygon).Intersects(piece.box)) {
            next_.Add(polygon);
            continue;
        }
        // Entirely on the outer side of one edge: untouched. This is the usual case for the
        // neighbouring triangles of a triangulated outline, and it is exact: they share the
        // edge's input points.
        if (Separated(polygon, edges)) {
            next_.Add(polygon);
            continue;
        }
        // Walk the piece's edges: what lies outside edge i (and inside the edges before it) is
        // kept; what lies inside goes on to the next edge; what is inside all of them is gone.
        clipA_.assign(polygon.begin(), polygon.end());
        for (const Corner& edge : edges) {
            ClipByLine(clipA_, edge.line, -edge.side, outside_);
            if (!outside_.empty() && std::fabs(DoubleArea(outside_)) > sliverArea) next_.Add(outside_);
            ClipByLine(clipA_, edge.line, edge.side, clipB_);
            clipA_.swap(clipB_);
            if (clipA_.empty() || std::fabs(DoubleArea(clipA_)) <= sliverArea) break;
        }
    }
    std::swap(list, next_);
}

}  // namespace engine
