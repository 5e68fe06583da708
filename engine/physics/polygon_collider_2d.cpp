/*
 * Caches the convex pieces of the outline and hands them to the shape builder. RememberShape does
 * the cutting and AddShapes just reads its result, so RememberShape has to run first whenever the
 * points change. SetPoints stores the new outline and leaves the rest to Rebuild.
 */
#include "engine/physics/polygon_collider_2d.h"

#include <box2d/b2_settings.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/polygon_decomposition.h"
#include "engine/physics/shape_builder.h"

namespace engine {
namespace {

// Sorts by x then y, builds the lower chain left to right and the upper chain on the way back,
// popping a corner unless it turns left. The result is counter-clockwise; points on one line leave
// just two.
std::vector<Vector2> ConvexHull(std::vector<Vector2> p) {
    std::sort(p.begin(), p.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (p.size() < 3) return p;
    std::vector<Vector2> hull(2 * p.size());
    size_t k = 0;
    auto cross = [](Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0.0f) --k;
        hull[k++] = p[i];
    }
    // `lower` stops this pass from popping the rightmost point, which both chains share.
    for (size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], p[i]) <= 0.0f) --k;
        hull[k++] = p[i];
    }
    // The walk ends on its starting point again, so that repeat is dropped.
    hull.resize(k - 1);
    return hull;
}

}  // namespace

std::vector<Vector2> PolygonCollider2D::DefaultPoints() {
    std::vector<Vector2> p;
    for (int i = 0; i < 5; ++i) {
        float a = 1.5707963f + static_cast<float>(i) * (6.2831853f / 5.0f);
        p.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
    }
    return p;
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> value) {
    points = std::move(value);
    Rebuild();
}

void PolygonCollider2D::RememberShape() {
    // Cutting depends on the outline only, not on the transform, so a move or a scale does
    // not cut again (and a bad outline is reported once).
    if (decomposed_ && points == builtPoints_) return;
    // Recorded before cutting, so an outline that fails also counts as done.
    builtPoints_ = points;
    decomposed_ = true;
    pieces_.clear();
    if (points.size() < 3) return;
    auto cut = DecomposeIntoConvex(points, b2_maxPolygonVertices);
    if (cut.ok()) {
        pieces_ = std::move(cut.value());
        return;
    }
    Log::Warning("PolygonCollider2D on '{}': {}; using the convex hull of its points instead", gameObject()->name(),
                 cut.error().reason);
    std::vector<Vector2> hull = ConvexHull(points);
    if (hull.size() < 3) return;
    auto hullCut = DecomposeIntoConvex(hull, b2_maxPolygonVertices);
    if (hullCut.ok()) pieces_ = std::move(hullCut.value());
}

void PolygonCollider2D::AddShapes(ShapeBuilder& builder) const {
    for (const auto& piece : pieces_) builder.AddConvex(piece);
}

}  // namespace engine
