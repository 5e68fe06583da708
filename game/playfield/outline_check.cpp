#include "game/playfield/outline_check.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.h"

namespace game {

using engine::Vector2;

namespace {

inline void TwoSum(double a, double b, double& sum, double& error) {
    sum = a + b;
    const double bVirtual = sum - a;
    error = (a - (sum - bVirtual)) + (b - bVirtual);
}

// The sign of a sum of doubles, exactly: the terms are gathered into a non-overlapping
// expansion whose largest non-zero component carries the sign.
int ExactSign(const double* terms, int count) {
    double expansion[16];
    int size = 0;
    for (int t = 0; t < count; ++t) {
        double carry = terms[t];
        for (int i = 0; i < size; ++i) TwoSum(carry, expansion[i], carry, expansion[i]);
        expansion[size++] = carry;
    }
    for (int i = size - 1; i >= 0; --i) {
        if (expansion[i] > 0.0) return 1;
        if (expansion[i] < 0.0) return -1;
    }
    return 0;
}

// Whether p, known to lie on the line through a and b, lies on the segment between them.
bool WithinSegment(Vector2 a, Vector2 b, Vector2 p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

bool SegmentsMeet(Vector2 p1, Vector2 p2, Vector2 q1, Vector2 q2) {
    // Both ends of one segment strictly on one side of the other's line: they cannot meet.
    const int o1 = OrientationSign(p1, p2, q1), o2 = OrientationSign(p1, p2, q2);
    if (o1 == o2 && o1 != 0) return false;
    const int o3 = OrientationSign(q1, q2, p1), o4 = OrientationSign(q1, q2, p2);
    if (o3 == o4 && o3 != 0) return false;
    if (o1 * o2 < 0 && o3 * o4 < 0) return true;
    return (o1 == 0 && WithinSegment(p1, p2, q1)) || (o2 == 0 && WithinSegment(p1, p2, q2)) ||
           (o3 == 0 && WithinSegment(q1, q2, p1)) || (o4 == 0 && WithinSegment(q1, q2, p2));
}

// Whether b → c turns straight back along a → b, so the two edges overlap beyond b.
bool FoldsBack(Vector2 a, Vector2 b, Vector2 c) {
    if (OrientationSign(a, b, c) != 0) return false;
    const auto side = [](float from, float to) { return (to > from) - (to < from); };
    const int ax = side(b.x, a.x), cx = side(b.x, c.x);
    if (ax != 0 || cx != 0) return ax == cx;
    return side(b.y, a.y) == side(b.y, c.y);
}

// A uniform grid of cells over the outline's box; every edge is listed in each cell it passes
// through (widened slightly, so rounding never leaves out a cell two edges share).
class EdgeGrid {
public:
    explicit EdgeGrid(const std::vector<Vector2>& ring) : ring_(ring) {
        const int m = static_cast<int>(ring.size());
        double minX = ring[0].x, maxX = minX, minY = ring[0].y, maxY = minY;
        for (const Vector2& p : ring) {
            minX = std::min<double>(minX, p.x), maxX = std::max<double>(maxX, p.x);
            minY = std::min<double>(minY, p.y), maxY = std::max<double>(maxY, p.y);
        }
        const double w = maxX - minX, h = maxY - minY;
        const double largest = std::max({std::fabs(minX), std::fabs(maxX), std::fabs(minY), std::fabs(maxY)});
        columns_ = w > 0.0 ? std::clamp(static_cast<int>(std::lround(std::sqrt(m * w / std::max(h, w * 1e-6)))), 1, m) : 1;
        rows_ = h > 0.0 ? std::clamp(static_cast<int>(std::lround(static_cast<double>(m) / columns_)), 1, m) : 1;
        minX_ = minX;
        minY_ = minY;
        cellW_ = w > 0.0 ? w / columns_ : 1.0;
        cellH_ = h > 0.0 ? h / rows_ : 1.0;
        margin_ = 1e-9 * (std::max(w, h) + largest);

        // Two passes: count each cell's edges, then fill flat arrays both ways. Edges go into
        // their cells in increasing order, so each cell's list is sorted.
        start_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_) + 1, 0);
        cellsStart_.assign(static_cast<size_t>(m) + 1, 0);
        for (int e = 0; e < m; ++e) {
            ForEachCell(e, [&](int cell) {
                ++start_[static_cast<size_t>(cell) + 1];
                ++cellsStart_[static_cast<size_t>(e) + 1];
            });
        }
        for (size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
        for (size_t e = 1; e < cellsStart_.size(); ++e) cellsStart_[e] += cellsStart_[e - 1];
        edges_.resize(static_cast<size_t>(start_.back()));
        cells_.resize(static_cast<size_t>(cellsStart_.back()));
        std::vector<int> fill(start_.begin(), start_.end() - 1);
        size_t k = 0;
        for (int e = 0; e < m; ++e) {
            ForEachCell(e, [&](int cell) {
                edges_[static_cast<size_t>(fill[static_cast<size_t>(cell)]++)] = e;
                cells_[k++] = cell;
            });
        }
    }

    // The edges listed in a cell, in increasing order.
    std::span<const int> EdgesIn(int cell) const { return Slice(edges_, start_, cell); }
    std::span<const int> CellsOf(int edge) const { return Slice(cells_, cellsStart_, edge); }

private:
    // Entries starts[i] up to starts[i + 1] of a flat array.
    static std::span<const int> Slice(const std::vector<int>& flat, const std::vector<int>& starts, int i) {
        const auto first = static_cast<size_t>(starts[static_cast<size_t>(i)]);
        const auto end = static_cast<size_t>(starts[static_cast<size_t>(i) + 1]);
        return {flat.data() + first, end - first};
    }

    int Column(double x) const { return std::clamp(static_cast<int>(std::floor((x - minX_) / cellW_)), 0, columns_ - 1); }
    int Row(double y) const { return std::clamp(static_cast<int>(std::floor((y - minY_) / cellH_)), 0, rows_ - 1); }

    template <typename Visit>
    void ForEachCell(int e, Visit visit) const {
        const Vector2 a = ring_[static_cast<size_t>(e)], b = ring_[(static_cast<size_t>(e) + 1) % ring_.size()];
        const double ax = a.x, ay = a.y, bx = b.x, by = b.y;
        const double x0 = std::min(ax, bx), x1 = std::max(ax, bx);
        for (int column = Column(x0 - margin_); column <= Column(x1 + margin_); ++column) {
            // The part of the edge over this column, widened by the margin.
            const double left = std::max(x0, minX_ + column * cellW_ - margin_);
            const double right = std::min(x1, minX_ + (column + 1) * cellW_ + margin_);
            double lo, hi;
            if (bx == ax || left > right) {
                lo = std::min(ay, by), hi = std::max(ay, by);
            } else {
                const double slope = (by - ay) / (bx - ax);
                const double y0 = ay + (left - ax) * slope, y1 = ay + (right - ax) * slope;
                lo = std::min(y0, y1), hi = std::max(y0, y1);
            }
            for (int row = Row(lo - margin_); row <= Row(hi + margin_); ++row) visit(row * columns_ + column);
        }
    }

    const std::vector<Vector2>& ring_;
    int columns_ = 1, rows_ = 1;
    double minX_ = 0.0, minY_ = 0.0, cellW_ = 1.0, cellH_ = 1.0, margin_ = 0.0;
    std::vector<int> start_, edges_;        // cell -> edges
    std::vector<int> cellsStart_, cells_;   // edge -> cells
};

// The sign when the double evaluation could not decide it: every difference and product is
// split into exact parts.
int OrientationSignExactly(Vector2 a, Vector2 b, Vector2 c) {
    // Straight runs, the common case here, usually need no more than the first parts: then
    // both products are exact, and the rounded difference of two exact values has the exact sign.
    double d[4][2];   // b.x − a.x, c.y − a.y, b.y − a.y, c.x − a.x, each as hi + lo
    TwoSum(b.x, -static_cast<double>(a.x), d[0][0], d[0][1]);
    TwoSum(c.y, -static_cast<double>(a.y), d[1][0], d[1][1]);
    TwoSum(b.y, -static_cast<double>(a.y), d[2][0], d[2][1]);
    TwoSum(c.x, -static_cast<double>(a.x), d[3][0], d[3][1]);
    if (d[0][1] == 0.0 && d[1][1] == 0.0 && d[2][1] == 0.0 && d[3][1] == 0.0) {
        const double p = d[0][0] * d[1][0], q = d[2][0] * d[3][0];
        if (std::fma(d[0][0], d[1][0], -p) == 0.0 && std::fma(d[2][0], d[3][0], -q) == 0.0) return (p > q) - (p < q);
    }
    double terms[16];
    int count = 0;
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            const double p = d[0][i] * d[1][j], q = d[2][i] * d[3][j];
            terms[count++] = p;
            terms[count++] = std::fma(d[0][i], d[1][j], -p);
            terms[count++] = -q;
            terms[count++] = -std::fma(d[2][i], d[3][j], -q);
        }
    }
    return ExactSign(terms, count);
}

}  // namespace

int OrientationSign(Vector2 a, Vector2 b, Vector2 c) {
    // A double evaluation decides whenever its rounding cannot flip the sign.
    const double left = (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y);
    const double right = (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
    const double det = left - right;
    constexpr double kEpsilon = 0x1p-53;
    const double bound = (3.0 + 16.0 * kEpsilon) * kEpsilon * (std::fabs(left) + std::fabs(right));
    if (det > bound) return 1;
    if (-det > bound) return -1;
    return OrientationSignExactly(a, b, c);
}

std::optional<OutlineContact> FindOutlineContact(std::span<const Vector2> points) {
    // The ring of distinct consecutive points, remembering where each came from.
    std::vector<Vector2> ring;
    std::vector<int> origin;
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        const Vector2 p = points[static_cast<size_t>(i)];
        ASSERT(std::isfinite(p.x) && std::isfinite(p.y), "FindOutlineContact: reject points that are not finite numbers first");
        if (!ring.empty() && ring.back().x == p.x && ring.back().y == p.y) continue;
        ring.push_back(p);
        origin.push_back(i);
    }
    while (ring.size() > 1 && ring.back().x == ring.front().x && ring.back().y == ring.front().y) {
        ring.pop_back();
        origin.pop_back();
    }
    const int m = static_cast<int>(ring.size());
    if (m < 3) return std::nullopt;

    // Edges that share a corner meet only there, unless the outline turns straight back.
    for (size_t e = 0; e < ring.size(); ++e) {
        const size_t next = (e + 1) % ring.size();
        if (FoldsBack(ring[e], ring[next], ring[(e + 2) % ring.size()])) return OutlineContact{origin[e], origin[next]};
    }
    if (m == 3) return std::nullopt;

    // Any other two edges must not meet at all; only edges sharing a cell can. Each pair is
    // tested once, by its lower edge, however many cells the two share.
    const EdgeGrid grid(ring);
    std::vector<int> testedBy(ring.size(), -1);
    for (int e = 0; e < m; ++e) {
        const Vector2 a = ring[static_cast<size_t>(e)], b = ring[static_cast<size_t>((e + 1) % m)];
        const float minX = std::min(a.x, b.x), maxX = std::max(a.x, b.x);
        const float minY = std::min(a.y, b.y), maxY = std::max(a.y, b.y);
        for (int cell : grid.CellsOf(e)) {
            const std::span<const int> edges = grid.EdgesIn(cell);
            for (auto f = std::upper_bound(edges.begin(), edges.end(), e); f != edges.end(); ++f) {
                const auto other = static_cast<size_t>(*f);
                if (testedBy[other] == e || *f == e + 1 || (e == 0 && *f == m - 1)) continue;
                testedBy[other] = e;
                const Vector2 c = ring[other], d = ring[static_cast<size_t>((*f + 1) % m)];
                if (std::max(c.x, d.x) < minX || std::min(c.x, d.x) > maxX || std::max(c.y, d.y) < minY ||
                    std::min(c.y, d.y) > maxY)
                    continue;
                if (SegmentsMeet(a, b, c, d)) return OutlineContact{origin[static_cast<size_t>(e)], origin[other]};
            }
        }
    }
    return std::nullopt;
}

}  // namespace game
