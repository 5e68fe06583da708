#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/vector2.h"
#include "engine/render/aabb_2d.h"
#include "engine/render/convex_clip.h"

namespace engine {

// The area covered by a set of mask triangles, kept as convex pieces that do not overlap, so
// that what is drawn inside it is drawn exactly once even where masks or their triangles
// overlap. Geometry is cut against it exactly: the inside parts of a triangle are its
// intersections with the pieces; the outside parts are what is left after taking every piece
// away (each subtraction of a convex piece leaves at most one convex part per piece edge).
//
// Every edge remembers the line it lies on, given by two input points, and every new corner
// is computed from the two lines that meet there, in one fixed way. So where two pieces share
// an edge, the parts of a sprite cut by either meet at exactly the same corners, and a
// translucent sprite shows no seam along the mask's inner edges. Storage is kept between uses:
// rebuilding the region every frame does not allocate.
class MaskRegion {
public:
    void Clear();
    // Adds a triangle to the union (either winding; degenerate ones are ignored).
    void AddTriangle(Vector2 a, Vector2 b, Vector2 c);
    bool empty() const { return pieces_.empty(); }
    const Aabb2D& bounds() const { return bounds_; }
    size_t pieceCount() const { return pieces_.size(); }

    enum class Cover { Inside, Outside, Partly };
    // Whether the triangle lies wholly inside one piece, wholly outside every piece, or
    // neither. The first two need no cutting, so a sprite inside (or away from) a mask keeps
    // its own vertices.
    Cover Classify(Vector2 a, Vector2 b, Vector2 c);

    // Calls emit(std::span<const Vector2>) with each convex part of the triangle inside the
    // region; the parts do not overlap.
    template <typename Emit>
    void ForEachInside(Vector2 a, Vector2 b, Vector2 c, Emit&& emit);
    // Same for the parts outside the region.
    template <typename Emit>
    void ForEachOutside(Vector2 a, Vector2 b, Vector2 c, Emit&& emit);

private:
    // A line through two input points, lower point (by x, then y) first.
    struct Line {
        Vector2 a, b;
    };
    // A corner, the line of the edge that leaves it, and the side of that line the polygon
    // lies on (+1 or -1). Sides are known when an edge is made, never guessed afterwards:
    // a thin sliver's own corners cannot say reliably which side it is on.
    struct Corner {
        Vector2 p;
        uint32_t line;
        int side;
    };
    struct Piece {
        uint32_t first;
        uint32_t count;
        Aabb2D box;
        float doubleArea;
    };
    // A list of convex polygons in one flat array.
    struct PolygonList {
        std::vector<Corner> corners;
        std::vector<uint32_t> starts;
        void Clear() {
            corners.clear();
            starts.clear();
        }
        void Add(std::span<const Corner> polygon) {
            starts.push_back(static_cast<uint32_t>(corners.size()));
            corners.insert(corners.end(), polygon.begin(), polygon.end());
        }
        size_t size() const { return starts.size(); }
        std::span<const Corner> operator[](size_t i) const {
            const uint32_t end = i + 1 < starts.size() ? starts[i + 1] : static_cast<uint32_t>(corners.size());
            return {corners.data() + starts[i], end - starts[i]};
        }
    };

    uint32_t AddLine(Vector2 p, Vector2 q);
    // Twice the signed area of (line.a, line.b, p), times side: the same number, negated,
    // whichever side asks, so both neighbours of an edge classify every point alike.
    float SideDistance(uint32_t line, int side, Vector2 p) const;
    // Where the lines meet, computed the same way whatever the order of the arguments; a
    // shared input point is returned as it is. `from`/`to` bound the result (the segment of
    // the first line being cut) against near-parallel lines.
    Vector2 Intersect(uint32_t first, uint32_t second, Vector2 from, Vector2 to, float dFrom, float dTo) const;
    // The part of `in` where SideDistance(line, side, .) >= 0, into `out`.
    void ClipByLine(std::span<const Corner> in, uint32_t line, int side, std::vector<Corner>& out) const;
    // Replaces `list` by the parts of its polygons outside `piece`.
    void SubtractPiece(PolygonList& list, const Piece& piece, float sliverArea);
    // The part of `polygon` inside `piece` into clipA_; false when nothing is left.
    bool IntersectPiece(std::span<const Corner> polygon, const Piece& piece, float sliverArea);
    // A triangle as corners on three new lines (counter-clockwise).
    void TriangleCorners(Vector2 a, Vector2 b, Vector2 c, Corner (&out)[3]);
    void Emitted(std::span<const Corner> polygon);
    bool Separated(std::span<const Corner> polygon, std::span<const Corner> edges) const;

    static float DoubleArea(std::span<const Corner> polygon);
    static Aabb2D BoxOf(std::span<const Corner> polygon);
    // Parts smaller than this (twice the area) are rounding slivers and are dropped. Relative
    // to the smaller of the two shapes being cut, so a small mask triangle under a big sprite
    // is not mistaken for one.
    static float SliverArea(float doubleArea, const Piece& piece) { return std::fmin(doubleArea, piece.doubleArea) * 1e-6f; }
    std::span<const Corner> PieceAt(const Piece& p) const { return {corners_.data() + p.first, p.count}; }

    std::vector<Line> lines_;
    std::vector<Corner> corners_;
    std::vector<Piece> pieces_;
    Aabb2D bounds_;
    PolygonList work_, next_;
    std::vector<Corner> clipA_, clipB_, outside_;
    std::vector<Vector2> emitted_;
};

template <typename Emit>
void MaskRegion::ForEachInside(Vector2 a, Vector2 b, Vector2 c, Emit&& emit) {
    Corner tri[3];
    const size_t lineMark = lines_.size();
    TriangleCorners(a, b, c, tri);
    const float area = DoubleArea(tri);
    const Aabb2D box = BoxOf(tri);
    if (area > 0.0f && box.Intersects(bounds_)) {
        for (const Piece& piece : pieces_) {
            if (!piece.box.Intersects(box)) continue;
            if (!IntersectPiece(tri, piece, SliverArea(area, piece))) continue;
            Emitted(clipA_);
            emit(std::span<const Vector2>(emitted_));
        }
    }
    lines_.resize(lineMark);
}

template <typename Emit>
void MaskRegion::ForEachOutside(Vector2 a, Vector2 b, Vector2 c, Emit&& emit) {
    Corner tri[3];
    const size_t lineMark = lines_.size();
    TriangleCorners(a, b, c, tri);
    const float area = DoubleArea(tri);
    const Aabb2D box = BoxOf(tri);
    if (area > 0.0f) {
        work_.Clear();
        work_.Add(tri);
        if (box.Intersects(bounds_))
            for (const Piece& piece : pieces_) {
                if (!piece.box.Intersects(box)) continue;
                SubtractPiece(work_, piece, SliverArea(area, piece));
                if (work_.size() == 0) break;
            }
        for (size_t i = 0; i < work_.size(); ++i) {
            Emitted(work_[i]);
            emit(std::span<const Vector2>(emitted_));
        }
    }
    lines_.resize(lineMark);
}

}  // namespace engine
