#pragma once
#include <span>
#include <vector>

#include "engine/core/result.h"
#include "engine/core/vector2.h"

namespace game {

// Cuts the level outline into triangles for the border mask sprite, by ear clipping. The
// outline is a simple polygon in either winding; it is walked counter-clockwise whatever the
// input order, and the index list comes back reversed, so each triangle is wound clockwise and
// the first ear found is the last triangle.
//
// Ear clipping never loops forever: a give-up counter of two laps around the remaining corners
// ends the walk when no ear is found, which happens on outlines that cross themselves, whose
// remaining corners are all straight, or where float rounding makes a barely bent corner look
// straight.
//
// The corner tests are 32-bit float, evaluated in one fixed order, so the same outline always
// gives the same triangles; only TryTriangulate's finishing step and outline check are exact.
class Triangulator {
public:
    explicit Triangulator(std::span<const engine::Vector2> points);

    // Three indices into the points per triangle. When the walk gives up, the triangles found
    // so far come back in the order found (not reversed), so the mask still shows what could
    // be cut. Fewer than three points give no triangles.
    std::vector<int> Triangulate() const;

    // The cut for callers that must not draw a half-cut outline. Where Triangulate finishes,
    // the triangles are the same. Where its float corner test gets stuck (a long straight run
    // next to a corner so flat that the test rounds it to straight, or a point repeated by the
    // densifying), the remaining corners are cut with exact tests, and corners that add no area
    // are dropped, so there may be fewer than n − 2 triangles. An outline that still cannot be
    // cut (it crosses or touches itself), encloses no area, has fewer than three points, a point
    // that is not a finite number, or more points than 16-bit indices can address is an error
    // saying why.
    engine::Result<std::vector<int>> TryTriangulate() const;

    // Signed area: positive for counter-clockwise order with y up, 0 for no points.
    float Area() const;

    // Whether the corner (V[u], V[v], V[w]) is an ear of the polygon made of the first n
    // entries of V: turning left by more than the smallest positive float, and holding no other
    // of those n points inside or on its edges.
    bool Snip(int u, int v, int w, int n, std::span<const int> V) const;

    // Whether P lies inside the counter-clockwise triangle ABC or on one of its edges.
    static bool InsideTriangle(engine::Vector2 A, engine::Vector2 B, engine::Vector2 C,
                               engine::Vector2 P);

    const std::vector<engine::Vector2>& points() const { return points_; }

    // 16-bit index buffers cannot address more points than this.
    static constexpr int kMaxPoints = 65536;

private:
    struct Cut {
        std::vector<int> indices;
        int cornersLeft = 0;   // 2 when the walk finished; more when it gave up
    };
    Cut Clip(bool finishExactly) const;

    std::vector<engine::Vector2> points_;
};

}  // namespace game
