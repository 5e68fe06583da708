#include "engine/physics/polygon_decomposition.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/geometry/ear_clipping.h"
#include "engine/geometry/polygon_area.h"

namespace engine {
namespace {

float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Tolerances scale with the polygon so the same shape behaves alike in metres or pixels.
struct Tolerance {
    float length;  // points closer than this are one point
    float cross;   // |cross| below this is a straight corner
};

Tolerance TolerancesFor(std::span<const Vector2> p) {
    Vector2 lo = p[0], hi = p[0];
    for (Vector2 v : p) {
        lo = Vector2::Min(lo, v);
        hi = Vector2::Max(hi, v);
    }
    float extent = std::fmax(hi.x - lo.x, hi.y - lo.y);
    float length = std::fmax(extent * 1e-5f, 1e-6f);
    return {length, length * extent};
}

// Drops repeated corners and corners on a straight line between their neighbours, until
// nothing changes (removing one can make its neighbour straight).
std::vector<Vector2> Clean(std::span<const Vector2> input, const Tolerance& tol) {
    std::vector<Vector2> p;
    for (Vector2 v : input)
        if (p.empty() || Vector2::Distance(p.back(), v) > tol.length) p.push_back(v);
    while (p.size() > 1 && Vector2::Distance(p.front(), p.back()) <= tol.length) p.pop_back();
    bool changed = true;
    while (changed && p.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            Vector2 prev = p[(i + p.size() - 1) % p.size()], next = p[(i + 1) % p.size()];
            // Straight, or a spike folding straight back: neither adds anything to the outline.
            if (std::fabs(Cross(prev, p[i], next)) <= tol.cross) {
                p.erase(p.begin() + static_cast<long>(i));
                changed = true;
                break;
            }
        }
    }
    return p;
}

bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d, float eps) {
    float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    if (((d1 > eps && d2 < -eps) || (d1 < -eps && d2 > eps)) && ((d3 > eps && d4 < -eps) || (d3 < -eps && d4 > eps)))
        return true;
    auto onSegment = [eps](Vector2 p, Vector2 q, Vector2 r, float cr) {
        return std::fabs(cr) <= eps && std::fmin(p.x, q.x) <= r.x && r.x <= std::fmax(p.x, q.x) &&
               std::fmin(p.y, q.y) <= r.y && r.y <= std::fmax(p.y, q.y);
    };
    return onSegment(c, d, a, d1) || onSegment(c, d, b, d2) || onSegment(a, b, c, d3) || onSegment(a, b, d, d4);
}

bool IsSimple(const std::vector<Vector2>& p, float eps) {
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            // Neighbouring edges share a corner by construction.
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;
            if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n], eps)) return false;
        }
    return true;
}

// Counter-clockwise triangles as index triples. Straight corners stay in the ring, so every
// corner is a triangle corner and neighbours share whole edges for TryMerge to find.
bool Triangulate(const std::vector<Vector2>& p, float eps, std::vector<std::vector<int>>& out) {
    std::vector<uint32_t> triangles;
    if (!TriangulatePolygon(p, triangles, {.straightTolerance = eps, .dropStraightCorners = false})) return false;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
        out.push_back({static_cast<int>(triangles[i]), static_cast<int>(triangles[i + 1]),
                       static_cast<int>(triangles[i + 2])});
    return true;
}

bool ConvexAt(const std::vector<Vector2>& p, const std::vector<int>& piece, size_t at, float eps) {
    const size_t n = piece.size();
    Vector2 a = p[static_cast<size_t>(piece[(at + n - 1) % n])];
    Vector2 b = p[static_cast<size_t>(piece[at])];
    Vector2 c = p[static_cast<size_t>(piece[(at + 1) % n])];
    return Cross(a, b, c) >= -eps;
}

// Joins piece A and piece B across their shared edge if the union stays convex and small.
bool TryMerge(const std::vector<Vector2>& p, std::vector<int>& a, const std::vector<int>& b, int maxVertices,
              float eps) {
    const size_t na = a.size(), nb = b.size();
    if (static_cast<int>(na + nb) - 2 > maxVertices) return false;
    for (size_t i = 0; i < na; ++i) {
        int u = a[i], v = a[(i + 1) % na];
        for (size_t j = 0; j < nb; ++j) {
            if (b[j] != v || b[(j + 1) % nb] != u) continue;
            // A runs ... u -> v ...; B runs ... v -> u .... The union walks A from v round to u,
            // then B from u round to v without repeating the shared corners.
            std::vector<int> merged;
            for (size_t k = 0; k < na; ++k) merged.push_back(a[(i + 1 + k) % na]);  // v ... u
            for (size_t k = 2; k < nb; ++k) merged.push_back(b[(j + k) % nb]);      // after u ... before v
            // Only the corners at u and v changed.
            size_t at_u = na - 1, at_v = 0;
            if (!ConvexAt(p, merged, at_u, eps) || !ConvexAt(p, merged, at_v, eps)) return false;
            a = std::move(merged);
            return true;
        }
    }
    return false;
}

}  // namespace

Result<ConvexPieces> DecomposeIntoConvex(std::span<const Vector2> polygon, int maxVertices) {
    if (polygon.size() < 3) return Error{"", "", "a polygon needs at least three points"};
    for (Vector2 v : polygon)
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) return Error{"", "", "a polygon point is not a finite number"};
    const Tolerance tol = TolerancesFor(polygon);
    std::vector<Vector2> p = Clean(polygon, tol);
    if (p.size() < 3 || std::fabs(SignedDoubleArea(p)) <= tol.cross) return Error{"", "", "the polygon has no area"};
    if (!IsSimple(p, tol.cross)) return Error{"", "", "the polygon's edges cross each other"};

    std::vector<std::vector<int>> pieces;
    if (!Triangulate(p, tol.cross, pieces)) return Error{"", "", "the polygon could not be triangulated"};

    // Greedy merging in a fixed order, so the same outline always gives the same pieces.
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < pieces.size() && !merged; ++i)
            for (size_t j = i + 1; j < pieces.size() && !merged; ++j)
                if (TryMerge(p, pieces[i], pieces[j], maxVertices, tol.cross)) {
                    pieces.erase(pieces.begin() + static_cast<long>(j));
                    merged = true;
                }
    }

    ConvexPieces out;
    out.reserve(pieces.size());
    for (const auto& piece : pieces) {
        std::vector<Vector2> corners;
        corners.reserve(piece.size());
        for (int index : piece) corners.push_back(p[static_cast<size_t>(index)]);
        out.push_back(std::move(corners));
    }
    return out;
}

}  // namespace engine
