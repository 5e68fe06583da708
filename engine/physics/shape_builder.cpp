#include "engine/physics/shape_builder.h"

#include <algorithm>
#include <cmath>

namespace engine {

int ConvexHullForBox2D(std::span<const b2Vec2> corners, b2Vec2 (&hull)[b2_maxPolygonVertices]) {
    // Weld as Box2D does (half a linear slop), so the count we check is the count it keeps.
    b2Vec2 unique[b2_maxPolygonVertices * 2];
    int n = 0;
    const float weld = 0.5f * b2_linearSlop;
    for (const b2Vec2& v : corners) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) return 0;
        bool seen = false;
        for (int i = 0; i < n && !seen; ++i) seen = b2DistanceSquared(v, unique[i]) < weld * weld;
        if (!seen) {
            if (n == b2_maxPolygonVertices * 2) return 0;
            unique[n++] = v;
        }
    }
    if (n < 3) return 0;
    // Monotone chain, counter-clockwise, collinear corners dropped.
    std::sort(unique, unique + n,
              [](const b2Vec2& p, const b2Vec2& q) { return p.x < q.x || (p.x == q.x && p.y < q.y); });
    b2Vec2 chain[b2_maxPolygonVertices * 4 + 2];
    int k = 0;
    auto cross = [](b2Vec2 o, b2Vec2 a, b2Vec2 b) { return b2Cross(a - o, b - o); };
    for (int i = 0; i < n; ++i) {
        while (k >= 2 && cross(chain[k - 2], chain[k - 1], unique[i]) <= 0.0f) --k;
        chain[k++] = unique[i];
    }
    for (int i = n - 2, lower = k + 1; i >= 0; --i) {
        while (k >= lower && cross(chain[k - 2], chain[k - 1], unique[i]) <= 0.0f) --k;
        chain[k++] = unique[i];
    }
    int count = k - 1;
    if (count < 3 || count > b2_maxPolygonVertices) return 0;
    float area = 0.0f;
    for (int i = 0; i < count; ++i) area += b2Cross(chain[i], chain[(i + 1) % count]);
    // Box2D needs a real area to find a centroid; anything thinner than its slop is noise.
    if (area * 0.5f <= b2_linearSlop * b2_linearSlop) return 0;
    std::copy(chain, chain + count, hull);
    return count;
}

ShapeBuilder::ShapeBuilder(const physics_math::Affine2& localToHost, Vector2 offset)
    : map_(localToHost), offset_(offset) {}

void ShapeBuilder::Restart(const physics_math::Affine2& localToHost, Vector2 offset) {
    map_ = localToHost;
    offset_ = offset;
    shapes_.clear();
}

void ShapeBuilder::AddCircle(Vector2 center, float radius) {
    float r = std::fabs(radius) * map_.RadiusScale();
    if (!(r > 1e-5f) || !std::isfinite(r)) return;
    b2CircleShape circle;
    circle.m_p = map_.ApplyB2(center + offset_);
    circle.m_radius = r;
    if (!std::isfinite(circle.m_p.x) || !std::isfinite(circle.m_p.y)) return;
    shapes_.emplace_back(circle);
}

void ShapeBuilder::AddConvex(std::span<const Vector2> corners) {
    b2Vec2 host[b2_maxPolygonVertices * 2];
    size_t n = std::min(corners.size(), std::size(host));
    for (size_t i = 0; i < n; ++i) host[i] = map_.ApplyB2(corners[i] + offset_);
    AddHostConvex({host, n});
}

void ShapeBuilder::AddHostConvex(std::span<const b2Vec2> corners) {
    b2Vec2 hull[b2_maxPolygonVertices];
    int count = ConvexHullForBox2D(corners, hull);
    if (count == 0) return;
    b2PolygonShape polygon;
    polygon.Set(hull, count);
    shapes_.emplace_back(polygon);
}

void ShapeBuilder::AddSegment(Vector2 a, Vector2 b) {
    b2Vec2 ha = map_.ApplyB2(a + offset_), hb = map_.ApplyB2(b + offset_);
    if (!std::isfinite(ha.x) || !std::isfinite(ha.y) || !std::isfinite(hb.x) || !std::isfinite(hb.y)) return;
    if (b2DistanceSquared(ha, hb) <= b2_linearSlop * b2_linearSlop) return;
    b2EdgeShape edge;
    edge.SetTwoSided(ha, hb);
    shapes_.emplace_back(edge);
}

void ShapeBuilder::AddThickSegment(Vector2 a, Vector2 b, float radius) {
    // Thicken in the host frame so the radius scales like a circle's does.
    b2Vec2 ha = map_.ApplyB2(a + offset_), hb = map_.ApplyB2(b + offset_);
    float r = std::fabs(radius) * map_.RadiusScale();
    b2Vec2 d = hb - ha;
    float length = d.Normalize();
    if (!(length > b2_linearSlop) || !(r > 1e-5f)) {
        if (r > 1e-5f) {
            b2CircleShape circle;
            circle.m_p = ha;
            circle.m_radius = r;
            shapes_.emplace_back(circle);
        }
        return;
    }
    b2Vec2 n(-d.y, d.x);
    auto dir = [&](float degrees) {
        float t = degrees * (b2_pi / 180.0f);
        return std::cos(t) * d + std::sin(t) * n;
    };
    // The corners at +-30 degrees sit out at r / cos 30, so the flat tip between them touches
    // the true end: length and bounds are exact, and the sides of the ends fall short of the
    // circle by at most 8% of the radius.
    const float tip = r / std::cos(b2_pi / 6.0f);
    b2Vec2 corners[8] = {ha + r * dir(-90), hb + r * dir(-90), hb + tip * dir(-30), hb + tip * dir(30),
                         hb + r * dir(90),  ha + r * dir(90),  ha + tip * dir(150), ha + tip * dir(-150)};
    AddHostConvex(corners);
}

}  // namespace engine
