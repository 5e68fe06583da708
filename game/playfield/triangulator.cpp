#include "game/playfield/triangulator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "game/playfield/outline_check.h"

namespace game {

using engine::Vector2;

namespace {

// A corner must turn left by more than this to be an ear; straight and reflex corners never are.
constexpr float kSmallestPositive = std::numeric_limits<float>::denorm_min();

// Twice the signed area of ABC. The operand order is fixed: float rounding follows it, and with
// it which corners count as ears.
inline float Turn(float ax, float ay, float bx, float by, float cx, float cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

inline bool Inside(float Ax, float Ay, float Bx, float By, float Cx, float Cy, float Px, float Py) {
    const float ax = Cx - Bx, ay = Cy - By;
    const float bx = Ax - Cx, by = Ay - Cy;
    const float cx = Bx - Ax, cy = By - Ay;
    const float apx = Px - Ax, apy = Py - Ay;
    const float bpx = Px - Bx, bpy = Py - By;
    const float cpx = Px - Cx, cpy = Py - Cy;
    const float aCrossBp = ax * bpy - ay * bpx;
    const float cCrossAp = cx * apy - cy * apx;
    const float bCrossCp = bx * cpy - by * cpx;
    return aCrossBp >= 0.0f && bCrossCp >= 0.0f && cCrossAp >= 0.0f;
}

// Exact turn direction, for finishing outlines the float walk gets stuck on.
inline int ExactTurn(float ax, float ay, float bx, float by, float cx, float cy) {
    return OrientationSign({ax, ay}, {bx, by}, {cx, cy});
}

// The walk names nodes and grid cells by int, with -1 for none, so its arrays take int indices.
template <typename T>
class IntIndexed {
public:
    void assign(int count, T value) { items_.assign(static_cast<size_t>(count), value); }
    void assign(size_t count, T value) { items_.assign(count, value); }
    T& operator[](int i) { return items_[static_cast<size_t>(i)]; }
    const T& operator[](int i) const { return items_[static_cast<size_t>(i)]; }

private:
    std::vector<T> items_;
};

// The ear walk over a ring of corners. Testing every remaining point against every candidate
// ear costs O(n²) per lap, several milliseconds on a dense outline; the walk instead keeps the
// remaining points in a uniform grid and tests only those that could be inside the candidate.
//
// Skipping a point is only allowed when the float inside test could not have accepted it, so
// the triangles are bit for bit those of the plain walk. Each of the test's cross products is
// rounded with a relative error of at most κ = 3 × 2⁻²⁴ × (1 + 2⁻²⁴) of its terms, so it can only
// misjudge a point P lying within κ·|P − S| of the edge's line, S being the edge's corner the
// test measures from. The points the test can accept therefore lie in one of two regions:
//  - around the triangle: with D the longest edge and T twice the area, q = 3κD²/T, within
//    4qD/3 of the triangle once q ≤ 1/4 (used for ordinary ears, queried as a widened box);
//  - along the longest edge's line: within σ·(|P − M| + D) of it, σ = 2T/D² + 2κ and M the
//    edge's middle, and past an end of that edge by at most (2κ/sin θ)(2w + D), w the strip's
//    half width and θ the angle at that end (used for slivers, whose first region is huge,
//    queried cell column by cell column).
// Both queries use κ = 2.5e-7 and extra slack; non-finite or tiny geometry tests every point.
class EarWalk {
public:
    EarWalk(const std::vector<Vector2>& points, bool counterClockwise);

    // Cuts ears with the float corner tests, appending them in the order found; false when it
    // gives up, with the uncut corners left in the ring.
    bool CutWithFloatTests(std::vector<int>& found);
    // Goes on from where the walk gave up with exact corner tests, dropping corners that add no
    // area; false when it gives up too.
    bool CutExactly(std::vector<int>& found);
    int cornersLeft() const { return remaining_; }

private:
    enum class Answer { Unknown, Blocked, Clear };

    bool IsEar(int u, int v, int w) const;
    bool IsEarExactly(int u, int v, int w) const;
    bool InsideExactly(int u, int v, int w, int p) const;
    Answer TestNearTriangle(int u, int v, int w, float turn) const;
    Answer TestAlongLongestEdge(int u, int v, int w) const;
    bool AnyOtherInRing(int u, int v, int w) const;
    bool AnyOtherInCells(int u, int v, int w, int x0, int x1, int y0, int y1) const;
    void Remove(int node);
    int CellX(float x) const;
    int CellY(float y) const;
    void BuildGrid();

    // Node i is position i of the working list at the start; it keeps its point index and
    // position, and the ring links skip nodes as they are clipped.
    IntIndexed<int> vertex_;
    IntIndexed<float> x_, y_;
    IntIndexed<int> next_, prev_;
    int remaining_ = 0;
    int cursor_ = 0;

    bool gridUsable_ = false;
    int cellsX_ = 1, cellsY_ = 1;
    float minX_ = 0.0f, minY_ = 0.0f, invCellW_ = 0.0f, invCellH_ = 0.0f;
    double width_ = 0.0, height_ = 0.0, diagonal_ = 0.0;
    float absoluteMargin_ = 0.0f;   // covers rounding of the query bounds themselves
    IntIndexed<int> cellHead_;
    IntIndexed<int> cellNext_, cellPrev_, cellOf_;
};

constexpr float kKappa = 2.5e-7f;
// 3κ, and a quarter more for the rounding of T itself.
constexpr float kBandFactor = 1.25f * 3.0f * kKappa;
// Below these the rounding analysis meets subnormal numbers; test every point.
constexpr float kTinyTurn = 1e-30f;
constexpr float kTinyEdgeSquared = 1e-30f;

EarWalk::EarWalk(const std::vector<Vector2>& points, bool counterClockwise) {
    const int n = static_cast<int>(points.size());
    vertex_.assign(n, 0);
    x_.assign(n, 0.0f);
    y_.assign(n, 0.0f);
    next_.assign(n, 0);
    prev_.assign(n, 0);
    for (int i = 0; i < n; ++i) {
        vertex_[i] = counterClockwise ? i : n - 1 - i;
        x_[i] = points[static_cast<size_t>(vertex_[i])].x;
        y_[i] = points[static_cast<size_t>(vertex_[i])].y;
        next_[i] = i + 1 == n ? 0 : i + 1;
        prev_[i] = i == 0 ? n - 1 : i - 1;
    }
    remaining_ = n;
    BuildGrid();
}

void EarWalk::BuildGrid() {
    const int n = remaining_;
    float minX = std::numeric_limits<float>::infinity(), minY = minX;
    float maxX = -minX, maxY = -minX;
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(x_[i]) || !std::isfinite(y_[i])) return;   // walk without the grid
        minX = std::min(minX, x_[i]);
        maxX = std::max(maxX, x_[i]);
        minY = std::min(minY, y_[i]);
        maxY = std::max(maxY, y_[i]);
    }
    const float w = maxX - minX, h = maxY - minY;
    const float largest = std::max({std::fabs(minX), std::fabs(maxX), std::fabs(minY), std::fabs(maxY)});
    if (!std::isfinite(w) || !std::isfinite(h) || std::max(w, h) < 1e-20f || largest > 1e15f) return;

    // About one point per cell, cells roughly square.
    if (w <= 0.0f) {
        cellsX_ = 1;
        cellsY_ = n;
    } else if (h <= 0.0f) {
        cellsX_ = n;
        cellsY_ = 1;
    } else {
        const double aspect = static_cast<double>(w) / static_cast<double>(h);
        cellsX_ = std::clamp(static_cast<int>(std::lround(std::sqrt(n * aspect))), 1, n);
        cellsY_ = std::clamp(static_cast<int>(std::lround(static_cast<double>(n) / cellsX_)), 1, n);
    }
    minX_ = minX;
    minY_ = minY;
    invCellW_ = w > 0.0f ? static_cast<float>(cellsX_) / w : 0.0f;
    invCellH_ = h > 0.0f ? static_cast<float>(cellsY_) / h : 0.0f;
    width_ = w;
    height_ = h;
    diagonal_ = std::hypot(static_cast<double>(w), static_cast<double>(h));
    absoluteMargin_ = 1e-5f * (std::max(w, h) + largest);

    cellHead_.assign(static_cast<size_t>(cellsX_) * static_cast<size_t>(cellsY_), -1);
    cellNext_.assign(n, -1);
    cellPrev_.assign(n, -1);
    cellOf_.assign(n, 0);
    for (int i = n - 1; i >= 0; --i) {
        const int cell = CellY(y_[i]) * cellsX_ + CellX(x_[i]);
        cellOf_[i] = cell;
        cellNext_[i] = cellHead_[cell];
        if (cellHead_[cell] >= 0) cellPrev_[cellHead_[cell]] = i;
        cellHead_[cell] = i;
    }
    gridUsable_ = true;
}

// Monotone in x, so every point whose x lies in [lo, hi] has a cell in [CellX(lo), CellX(hi)].
int EarWalk::CellX(float x) const {
    const float t = (x - minX_) * invCellW_;
    if (!(t > 0.0f)) return 0;
    if (t >= static_cast<float>(cellsX_)) return cellsX_ - 1;
    return static_cast<int>(t);
}

int EarWalk::CellY(float y) const {
    const float t = (y - minY_) * invCellH_;
    if (!(t > 0.0f)) return 0;
    if (t >= static_cast<float>(cellsY_)) return cellsY_ - 1;
    return static_cast<int>(t);
}

bool EarWalk::CutWithFloatTests(std::vector<int>& found) {
    int nv = remaining_;
    if (nv < 3) return false;
    found.reserve(found.size() + static_cast<size_t>(nv - 2) * 3);

    // Two laps without an ear and the walk gives up; every ear found restarts the count.
    int count = 2 * nv;
    cursor_ = nv - 1;
    while (nv > 2) {
        if (count-- <= 0) return false;
        const int u = cursor_;
        const int v = next_[u];
        const int w = next_[v];
        if (IsEar(u, v, w)) {
            found.push_back(vertex_[u]);
            found.push_back(vertex_[v]);
            found.push_back(vertex_[w]);
            Remove(v);
            --nv;
            count = 2 * nv;
        }
        cursor_ = next_[u];
    }
    return true;
}

bool EarWalk::CutExactly(std::vector<int>& found) {
    int nv = remaining_;
    if (nv < 3) return nv == 2;
    int count = 2 * nv;
    while (nv > 2) {
        if (count-- <= 0) return false;
        const int u = cursor_;
        const int v = next_[u];
        const int w = next_[v];
        const int turn = ExactTurn(x_[u], y_[u], x_[v], y_[v], x_[w], y_[w]);
        // A corner that is exactly straight, or repeats a neighbouring point, adds no area:
        // dropping it leaves the same shape and frees the cuts that ran through it.
        const bool straight = turn == 0;
        if (straight || (turn > 0 && IsEarExactly(u, v, w))) {
            if (!straight) {
                found.push_back(vertex_[u]);
                found.push_back(vertex_[v]);
                found.push_back(vertex_[w]);
            }
            Remove(v);
            --nv;
            count = 2 * nv;
        }
        cursor_ = next_[u];
    }
    return true;
}

bool EarWalk::InsideExactly(int u, int v, int w, int p) const {
    // The same three edge tests as the float one: B→C, C→A and A→B, each measured from its start.
    return ExactTurn(x_[v], y_[v], x_[w], y_[w], x_[p], y_[p]) >= 0 &&
           ExactTurn(x_[w], y_[w], x_[u], y_[u], x_[p], y_[p]) >= 0 &&
           ExactTurn(x_[u], y_[u], x_[v], y_[v], x_[p], y_[p]) >= 0;
}

// For a corner already known to turn left.
bool EarWalk::IsEarExactly(int u, int v, int w) const {
    if (remaining_ == 3) return true;
    // An exactly inside point lies in the triangle's box, so the box needs no widening.
    if (gridUsable_) {
        const int x0 = CellX(std::min({x_[u], x_[v], x_[w]})), x1 = CellX(std::max({x_[u], x_[v], x_[w]}));
        const int y0 = CellY(std::min({y_[u], y_[v], y_[w]})), y1 = CellY(std::max({y_[u], y_[v], y_[w]}));
        if (static_cast<long long>(x1 - x0 + 1) * (y1 - y0 + 1) <= remaining_) {
            for (int row = y0; row <= y1; ++row) {
                for (int column = x0; column <= x1; ++column) {
                    for (int p = cellHead_[row * cellsX_ + column]; p >= 0; p = cellNext_[p]) {
                        if (p != u && p != v && p != w && InsideExactly(u, v, w, p)) return false;
                    }
                }
            }
            return true;
        }
    }
    for (int p = next_[w]; p != u; p = next_[p]) {
        if (InsideExactly(u, v, w, p)) return false;
    }
    return true;
}

bool EarWalk::IsEar(int u, int v, int w) const {
    const float turn = Turn(x_[u], y_[u], x_[v], y_[v], x_[w], y_[w]);
    if (turn < kSmallestPositive) return false;
    if (remaining_ == 3) return true;
    Answer answer = TestNearTriangle(u, v, w, turn);
    if (answer == Answer::Unknown) answer = TestAlongLongestEdge(u, v, w);
    if (answer != Answer::Unknown) return answer == Answer::Clear;
    return !AnyOtherInRing(u, v, w);
}

bool EarWalk::AnyOtherInRing(int u, int v, int w) const {
    const float ax = x_[u], ay = y_[u], bx = x_[v], by = y_[v], cx = x_[w], cy = y_[w];
    for (int p = next_[w]; p != u; p = next_[p]) {
        if (Inside(ax, ay, bx, by, cx, cy, x_[p], y_[p])) return true;
    }
    return false;
}

bool EarWalk::AnyOtherInCells(int u, int v, int w, int x0, int x1, int y0, int y1) const {
    const float ax = x_[u], ay = y_[u], bx = x_[v], by = y_[v], cx = x_[w], cy = y_[w];
    for (int row = y0; row <= y1; ++row) {
        for (int column = x0; column <= x1; ++column) {
            for (int p = cellHead_[row * cellsX_ + column]; p >= 0; p = cellNext_[p]) {
                if (p == u || p == v || p == w) continue;
                if (Inside(ax, ay, bx, by, cx, cy, x_[p], y_[p])) return true;
            }
        }
    }
    return false;
}

EarWalk::Answer EarWalk::TestNearTriangle(int u, int v, int w, float turn) const {
    if (!gridUsable_ || !(turn >= kTinyTurn)) return Answer::Unknown;
    const float ax = x_[u], ay = y_[u], bx = x_[v], by = y_[v], cx = x_[w], cy = y_[w];
    auto sq = [](float dx, float dy) { return dx * dx + dy * dy; };
    const float ab = sq(bx - ax, by - ay), bc = sq(cx - bx, cy - by), ca = sq(ax - cx, ay - cy);
    if (std::min({ab, bc, ca}) < kTinyEdgeSquared) return Answer::Unknown;
    const float d2 = std::max({ab, bc, ca});
    const float q = kBandFactor * d2 / turn;
    if (!(q <= 0.25f)) return Answer::Unknown;   // a sliver
    const float margin = 4.0f * q * std::sqrt(d2) + absoluteMargin_;

    const int x0 = CellX(std::min({ax, bx, cx}) - margin), x1 = CellX(std::max({ax, bx, cx}) + margin);
    const int y0 = CellY(std::min({ay, by, cy}) - margin), y1 = CellY(std::max({ay, by, cy}) + margin);
    // A box of more cells than there are points left is cheaper to test as the ring.
    if (static_cast<long long>(x1 - x0 + 1) * (y1 - y0 + 1) > remaining_) return Answer::Unknown;
    return AnyOtherInCells(u, v, w, x0, x1, y0, y1) ? Answer::Blocked : Answer::Clear;
}

EarWalk::Answer EarWalk::TestAlongLongestEdge(int u, int v, int w) const {
    if (!gridUsable_) return Answer::Unknown;
    // Rotate the corners so that p0 → p1 is the longest edge; the inside test measures each edge
    // from its first corner, which a rotation keeps.
    const int corners[3] = {u, v, w};
    int longest = 0;
    double longestSquared = -1.0;
    for (int e = 0; e < 3; ++e) {
        const int a = corners[e], b = corners[(e + 1) % 3];
        const double dx = static_cast<double>(x_[b]) - x_[a], dy = static_cast<double>(y_[b]) - y_[a];
        if (dx * dx + dy * dy > longestSquared) longestSquared = dx * dx + dy * dy, longest = e;
    }
    const int p0 = corners[longest], p1 = corners[(longest + 1) % 3], apex = corners[(longest + 2) % 3];
    if (!(longestSquared >= static_cast<double>(kTinyEdgeSquared))) return Answer::Unknown;
    const double ox = x_[p0], oy = y_[p0];
    const double ex = x_[p1] - ox, ey = y_[p1] - oy;
    const double twiceArea = std::fabs(ex * (y_[apex] - oy) - ey * (x_[apex] - ox));
    const double length = std::sqrt(longestSquared);
    const double sigma = 1.25 * (2.0 * twiceArea / longestSquared + 2.0 * kKappa) + 1e-12;
    if (!(sigma < 0.5)) return Answer::Unknown;
    const double halfWidth = 1.25 * sigma * (diagonal_ + length) + absoluteMargin_;

    // How far past each end of the edge an accepted point can lie: (2κ/sin θ)(2·halfWidth + D),
    // θ the triangle's angle at that end, once sin θ > 4κ; otherwise to the edge of the grid.
    const double apexHeight = twiceArea / length;
    auto reach = [&](int end) {
        const double side = std::hypot(static_cast<double>(x_[apex]) - x_[end], static_cast<double>(y_[apex]) - y_[end]);
        const double sine = side > 0.0 ? apexHeight / side : 0.0;
        if (!(sine > 1.25 * 4.0 * kKappa)) return std::numeric_limits<double>::infinity();
        return 1.25 * (2.0 * kKappa / sine) * (2.0 * halfWidth + length);
    };
    const double before = reach(p0), after = reach(p1);   // past p0, past p1

    // Walk the strip cell column by column along its shallow axis, one cell of slack each way.
    const bool shallow = std::fabs(ex) >= std::fabs(ey);
    const int along = shallow ? cellsX_ : cellsY_, across = shallow ? cellsY_ : cellsX_;
    const double cellAlong = (shallow ? width_ : height_) / along;
    const double cellAcross = (shallow ? height_ : width_) / across;
    const double startAlong = shallow ? minX_ : minY_, startAcross = shallow ? minY_ : minX_;
    const double originAlong = shallow ? ox : oy, originAcross = shallow ? oy : ox;
    const double edgeAlong = shallow ? ex : ey;
    const double slope = shallow ? ey / ex : ex / ey;
    const double thickness = halfWidth * length / std::fabs(edgeAlong);   // measured across

    int firstColumn = 0, lastColumn = along - 1;
    if (cellAlong > 0.0) {
        const double direction = edgeAlong / length;
        const double a0 = originAlong - before * direction, a1 = originAlong + (length + after) * direction;
        const double lo = (std::min(a0, a1) - halfWidth - startAlong) / cellAlong - 1.0;
        const double hi = (std::max(a0, a1) + halfWidth - startAlong) / cellAlong + 1.0;
        if (lo > 0.0) firstColumn = static_cast<int>(std::min(lo, static_cast<double>(along - 1)));
        if (hi < along - 1) lastColumn = static_cast<int>(std::max(hi, 0.0));
    }
    const double spread = std::fabs(slope) * cellAlong + 2.0 * thickness;
    const double perColumn = cellAcross > 0.0 ? spread / cellAcross + 3.0 : 1.0;
    if (perColumn * (lastColumn - firstColumn + 1) > remaining_) return Answer::Unknown;

    const double invCellAcross = cellAcross > 0.0 ? 1.0 / cellAcross : 0.0;
    for (int column = firstColumn; column <= lastColumn; ++column) {
        const double a0 = startAlong + column * cellAlong, a1 = a0 + cellAlong;
        const double c0 = originAcross + (a0 - originAlong) * slope, c1 = originAcross + (a1 - originAlong) * slope;
        int first = 0, last = 0;
        if (cellAcross > 0.0) {
            const double lo = (std::min(c0, c1) - thickness - startAcross) * invCellAcross - 1.0;
            const double hi = (std::max(c0, c1) + thickness - startAcross) * invCellAcross + 1.0;
            if (hi < 0.0 || lo >= across) continue;
            first = lo > 0.0 ? static_cast<int>(lo) : 0;
            last = hi < across - 1 ? static_cast<int>(hi) : across - 1;
        }
        const bool blocked = shallow ? AnyOtherInCells(u, v, w, column, column, first, last)
                                     : AnyOtherInCells(u, v, w, first, last, column, column);
        if (blocked) return Answer::Blocked;
    }
    return Answer::Clear;
}

void EarWalk::Remove(int node) {
    next_[prev_[node]] = next_[node];
    prev_[next_[node]] = prev_[node];
    --remaining_;
    if (!gridUsable_) return;
    const int cell = cellOf_[node];
    if (cellPrev_[node] >= 0) cellNext_[cellPrev_[node]] = cellNext_[node];
    else cellHead_[cell] = cellNext_[node];
    if (cellNext_[node] >= 0) cellPrev_[cellNext_[node]] = cellPrev_[node];
}

}  // namespace

Triangulator::Triangulator(std::span<const Vector2> points) : points_(points.begin(), points.end()) {}

float Triangulator::Area() const {
    const size_t n = points_.size();
    float sum = 0.0f;
    for (size_t q = n - 1, p = 0; p < n; q = p++) {
        sum += points_[q].x * points_[p].y - points_[p].x * points_[q].y;
    }
    return sum * 0.5f;
}

bool Triangulator::InsideTriangle(Vector2 A, Vector2 B, Vector2 C, Vector2 P) {
    return Inside(A.x, A.y, B.x, B.y, C.x, C.y, P.x, P.y);
}

bool Triangulator::Snip(int u, int v, int w, int n, std::span<const int> V) const {
    ASSERT(n >= 0 && static_cast<size_t>(n) <= V.size(), "Snip: n must not exceed the working list");
    ASSERT(u >= 0 && u < n && v >= 0 && v < n && w >= 0 && w < n, "Snip: u, v, w index the first n entries");
    auto point = [&](int position) {
        const int index = V[static_cast<size_t>(position)];
        ASSERT(index >= 0 && static_cast<size_t>(index) < points_.size(),
               "Snip: the working list holds indices into the triangulator's points");
        return points_[static_cast<size_t>(index)];
    };
    const Vector2 A = point(u), B = point(v), C = point(w);
    if (Turn(A.x, A.y, B.x, B.y, C.x, C.y) < kSmallestPositive) return false;
    for (int p = 0; p < n; ++p) {
        if (p == u || p == v || p == w) continue;
        if (InsideTriangle(A, B, C, point(p))) return false;
    }
    return true;
}

Triangulator::Cut Triangulator::Clip(bool finishExactly) const {
    Cut cut;
    if (points_.size() < 3) {
        cut.cornersLeft = static_cast<int>(points_.size());
        return cut;
    }
    EarWalk walk(points_, Area() > 0.0f);
    bool complete = walk.CutWithFloatTests(cut.indices);
    if (!complete && finishExactly) complete = walk.CutExactly(cut.indices);
    if (complete) std::reverse(cut.indices.begin(), cut.indices.end());
    cut.cornersLeft = walk.cornersLeft();
    return cut;
}

std::vector<int> Triangulator::Triangulate() const { return Clip(false).indices; }

engine::Result<std::vector<int>> Triangulator::TryTriangulate() const {
    const size_t n = points_.size();
    if (n < 3) {
        return engine::Error{"", "", fmt::format("an outline needs at least 3 points to be cut into triangles, this one has {}", n)};
    }
    if (n > static_cast<size_t>(kMaxPoints)) {
        return engine::Error{"", "", fmt::format("an outline of {} points is more than {} that 16-bit indices can address", n, kMaxPoints)};
    }
    for (size_t i = 0; i < n; ++i) {
        if (!std::isfinite(points_[i].x) || !std::isfinite(points_[i].y)) {
            return engine::Error{"", "", fmt::format("outline point {} is not a finite number ({}, {})", i, points_[i].x, points_[i].y)};
        }
    }
    if (const auto contact = FindOutlineContact(points_)) {
        return engine::Error{"", "", fmt::format("outline edges from point {} and from point {} cross or touch: "
                                                 "an outline must not meet itself", contact->first, contact->second)};
    }
    Cut cut = Clip(true);
    if (cut.cornersLeft <= 2 && cut.indices.empty()) {
        return engine::Error{"", "", fmt::format("the outline of {} points encloses no area", n)};
    }
    if (cut.cornersLeft > 2) {
        return engine::Error{"", "", fmt::format("ear clipping stopped with {} of {} corners uncut", cut.cornersLeft, n)};
    }
    return std::move(cut.indices);
}

}  // namespace game
