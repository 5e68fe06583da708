/*
 * Builds shapes as closures: a factory stores its parameters in a lambda, and calling the result
 * with a point gives the signed distance there. Combinations own the shapes passed to them and
 * evaluate them afresh for a point, so a nested shape is a tree walked from the outermost call
 * inwards. Some change the point before asking the inner shape, such as Move and Rotate; others
 * change the returned distance, such as Grow and Subtract. The closures keep no changing state, so
 * points can be sampled in any order.
 */
#include "tools/artgen/sdf.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace artgen {

namespace {

float Dot2(Vec2 v) { return Dot(v, v); }

// Distance to a closed polygon (exact), after Inigo Quilez's winding-crossing form.
float PolygonDistance(const std::vector<Vec2>& v, Vec2 p) {
    // Distances stay squared until the final square root. v[0] is read unconditionally, so the
    // polygon needs at least one point.
    float d = Dot2(p - v[0]);
    float s = 1.0f;
    // j trails i and starts at the last vertex, which closes the outline.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        Vec2 e = v[j] - v[i];
        Vec2 w = p - v[i];
        Vec2 b = w - e * Clamp01(Dot(w, e) / Dot(e, e));
        d = std::min(d, Dot2(b));
        // An edge that crosses the horizontal line through p at a larger x flips the sign, so an
        // odd number of crossings means inside, whatever the winding order. Pairing >= with < puts
        // a vertex lying on that line on one definite side.
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Normalises an angle to [0, 2pi).
float WrapAngle(float a) {
    float twoPi = 2.0f * kPi;
    // fmod keeps the sign of its input, so -pi/2 is still negative here and becomes 3pi/2 below.
    a = std::fmod(a, twoPi);
    return a < 0.0f ? a + twoPi : a;
}

// Both angles are measured from `from`, so a range may cross zero: between -0.35pi and 1.25pi the
// span is 1.6pi, and -0.5pi wraps to 1.85pi, outside. A full turn would wrap to a span of about
// zero, so ranges must be shorter.
bool AngleBetween(float a, float from, float to) {
    float span = WrapAngle(to - from);
    return WrapAngle(a - from) <= span;
}

}  // namespace

Sdf Circle(Vec2 centre, float radius) {
    return [=](Vec2 p) { return Length(p - centre) - radius; };
}

Sdf Ellipse(Vec2 centre, Vec2 radii) {
    // Not exact, but a lower bound outside (scaled by the smaller radius), which is all the
    // renderer needs; anti-aliasing stays within a fraction of a pixel for the ratios used here.
    float k = std::min(radii.x, radii.y);
    return [=](Vec2 p) {
        Vec2 q = p - centre;
        Vec2 n{q.x / radii.x, q.y / radii.y};
        float l = Length(n);
        if (l < 1e-6f) return -k;
        // Gradient-corrected estimate: (f - 1) / |grad f| keeps the edge width even around the rim.
        Vec2 g{n.x / radii.x, n.y / radii.y};
        // With radii 20 and 10, a point 30 right of the centre has l = 1.5 and gl = 0.05, which
        // gives 10 pixels.
        float gl = Length(g) / l;
        return (l - 1.0f) / std::max(gl, 1e-6f);
    };
}

Sdf Box(Vec2 centre, Vec2 halfSize, float cornerRadius) {
    return [=](Vec2 p) {
        // The box is shrunk by the corner radius, which the return line adds back as rounding, so
        // the outer size stays halfSize.
        Vec2 q = Abs(p - centre) - halfSize + Vec2{cornerRadius, cornerRadius};
        Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
        return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - cornerRadius;
    };
}

Sdf Capsule(Vec2 a, Vec2 b, float radius) {
    return [=](Vec2 p) {
        Vec2 pa = p - a, ba = b - a;
        float denom = Dot(ba, ba);
        // When both ends coincide the capsule becomes a circle instead of dividing by zero.
        float h = denom > 0.0f ? Clamp01(Dot(pa, ba) / denom) : 0.0f;
        return Length(pa - ba * h) - radius;
    };
}

Sdf Polygon(std::vector<Vec2> points) {
    return [points = std::move(points)](Vec2 p) { return PolygonDistance(points, p); };
}

Sdf RegularStar(Vec2 centre, float outerRadius, float innerRadius, int points, float rotation) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        // Y points down, so the quarter turn back puts the first outer point at the top when
        // rotation is 0.
        float angle = rotation - kPi / 2.0f + static_cast<float>(i) * kPi / static_cast<float>(points);
        float r = (i % 2 == 0) ? outerRadius : innerRadius;
        v.push_back(centre + FromAngle(angle) * r);
    }
    return Polygon(std::move(v));
}

Sdf RegularPolygon(Vec2 centre, float radius, int sides, float rotation) {
    std::vector<Vec2> v;
    for (int i = 0; i < sides; ++i) {
        float angle = rotation - kPi / 2.0f + static_cast<float>(i) * 2.0f * kPi / static_cast<float>(sides);
        v.push_back(centre + FromAngle(angle) * radius);
    }
    return Polygon(std::move(v));
}

Sdf Heart(Vec2 centre, float size) {
    // Inigo Quilez's exact heart lives in y-up units with the tip at the origin and the lobes
    // near y = 1; it is about 1.2 wide and 1.1 tall, so map sprite pixels into that frame.
    float scale = size / 1.15f;
    return [=](Vec2 p) {
        Vec2 q{(p.x - centre.x) / scale, (centre.y - p.y) / scale + 0.53f};
        q.x = std::fabs(q.x);
        float d;
        // Above the line x + y = 1 the nearest outline is the round lobe; below it, the notch at
        // (0, 1) or the straight side along x = y.
        if (q.y + q.x > 1.0f) {
            d = std::sqrt(Dot2(q - Vec2{0.25f, 0.75f})) - std::sqrt(2.0f) / 4.0f;
        } else {
            float m = 0.5f * std::max(q.x + q.y, 0.0f);
            d = std::sqrt(std::min(Dot2(q - Vec2{0.0f, 1.0f}), Dot2(q - Vec2{m, m}))) *
                (q.x - q.y < 0.0f ? -1.0f : 1.0f);
        }
        return d * scale;
    };
}

Sdf Arc(Vec2 centre, float radius, float halfWidth, float fromAngle, float toAngle) {
    Vec2 endA = centre + FromAngle(fromAngle) * radius;
    Vec2 endB = centre + FromAngle(toAngle) * radius;
    return [=](Vec2 p) {
        Vec2 q = p - centre;
        float a = std::atan2(q.y, q.x);
        // Outside the sweep the nearer end point decides, which produces the round caps.
        if (AngleBetween(a, fromAngle, toAngle)) return std::fabs(Length(q) - radius) - halfWidth;
        return std::min(Length(p - endA), Length(p - endB)) - halfWidth;
    };
}

Sdf Wedge(Vec2 centre, float radius, float fromAngle, float toAngle) {
    Vec2 dirA = FromAngle(fromAngle), dirB = FromAngle(toAngle);
    return [=](Vec2 p) {
        Vec2 q = p - centre;
        float circle = Length(q) - radius;
        float a = std::atan2(q.y, q.x);
        // Distance to the two straight edges (as segments from the centre).
        auto edge = [&](Vec2 dir) {
            float t = std::clamp(Dot(q, dir), 0.0f, radius);
            return Length(q - dir * t);
        };
        float edges = std::min(edge(dirA), edge(dirB));
        if (AngleBetween(a, fromAngle, toAngle)) return std::max(circle, -edges);
        return std::max(circle, edges);
    };
}

Sdf HalfPlane(Vec2 point, Vec2 normal) {
    Vec2 n = Normalized(normal);
    return [=](Vec2 p) { return Dot(p - point, n); };
}

Sdf Union(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::min(a(p), b(p)); };
}

Sdf Union(std::vector<Sdf> shapes) {
    return [shapes = std::move(shapes)](Vec2 p) {
        // Stands for "far outside", so an empty list gives a shape that covers nothing.
        float d = 1e9f;
        for (const Sdf& s : shapes) d = std::min(d, s(p));
        return d;
    };
}

Sdf SmoothUnion(Sdf a, Sdf b, float blend) {
    return [a = std::move(a), b = std::move(b), blend](Vec2 p) {
        float da = a(p), db = b(p);
        // h is 1 where both distances agree and 0 once they differ by blend, which must be
        // positive. With blend 8 and both distances 2, the result is 2 - 2 = 0.
        float h = std::max(blend - std::fabs(da - db), 0.0f) / blend;
        return std::min(da, db) - h * h * blend * 0.25f;
    };
}

Sdf Intersect(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), b(p)); };
}

Sdf Subtract(Sdf a, Sdf cut) {
    return [a = std::move(a), cut = std::move(cut)](Vec2 p) { return std::max(a(p), -cut(p)); };
}

Sdf Grow(Sdf a, float amount) {
    return [a = std::move(a), amount](Vec2 p) { return a(p) - amount; };
}

Sdf Shell(Sdf a, float halfWidth) {
    return [a = std::move(a), halfWidth](Vec2 p) { return std::fabs(a(p)) - halfWidth; };
}

Sdf Move(Sdf a, Vec2 offset) {
    return [a = std::move(a), offset](Vec2 p) { return a(p - offset); };
}

Sdf Rotate(Sdf a, Vec2 pivot, float radians) {
    return [a = std::move(a), pivot, radians](Vec2 p) { return a(pivot + Rotated(p - pivot, -radians)); };
}

Sdf Scale(Sdf a, Vec2 pivot, float factor) {
    // Dividing the offset samples the unscaled shape; multiplying the result turns its distance
    // back into pixels.
    return [a = std::move(a), pivot, factor](Vec2 p) { return a(pivot + (p - pivot) / factor) * factor; };
}

Sdf RepeatX(Sdf a, float period) {
    return [a = std::move(a), period](Vec2 p) {
        // Folds x into one period around 0: with period 100, x = 130 becomes 30.
        float x = p.x - period * std::floor(p.x / period + 0.5f);
        // The neighbours on both sides matter when a shape is wider than half a period.
        return std::min({a({x, p.y}), a({x - period, p.y}), a({x + period, p.y})});
    };
}

Sdf MirrorX(Sdf a, float axisX) {
    // Points right of the axis are reflected to its left, so the shape has to be drawn on the
    // left; what lies right of the axis is not sampled.
    return [a = std::move(a), axisX](Vec2 p) { return a({axisX - std::fabs(p.x - axisX), p.y}); };
}

}  // namespace artgen
