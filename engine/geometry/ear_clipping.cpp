#include "engine/geometry/ear_clipping.h"

#include <cmath>
#include <cstddef>

#include "engine/geometry/polygon_area.h"

namespace engine {
namespace {

float Orientation(Vector2 a, Vector2 b, Vector2 c) {
    const Vector2 u = b - a, v = c - a;
    return u.x * v.y - u.y * v.x;
}

// Inside or on the edge of the counter-clockwise triangle (a, b, c), widened by `tolerance`.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c, float tolerance) {
    return Orientation(a, b, p) >= -tolerance && Orientation(b, c, p) >= -tolerance &&
           Orientation(c, a, p) >= -tolerance;
}

void AddTriangle(std::vector<uint32_t>& out, uint32_t a, uint32_t b, uint32_t c) {
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}

// A ring of polygon corners, counter-clockwise, clipped down one corner at a time.
class EarClipper {
public:
    EarClipper(std::span<const Vector2> polygon, const EarClipRules& rules, std::vector<uint32_t>& out)
        : polygon_(polygon), rules_(rules), out_(out) {
        const size_t n = polygon.size();
        ring_.reserve(n);
        const bool counterClockwise = SignedDoubleArea(polygon) >= 0.0f;
        for (size_t i = 0; i < n; ++i) ring_.push_back(static_cast<uint32_t>(counterClockwise ? i : n - 1 - i));
    }

    // Returns false when the outline crossed itself and corners had to be cut by force.
    bool Run() {
        bool clean = true;
        size_t misses = 0;  // corners looked at in a row that were no ear
        size_t at = 0;
        while (ring_.size() > 3) {
            if (misses > ring_.size()) {
                // No ear in a whole pass: the outline crosses itself.
                clean = false;
                CutMostConvexCorner();
                misses = 0;
                continue;
            }
            at %= ring_.size();
            if (TryClip(at)) {
                misses = 0;
            } else {
                ++at;
                ++misses;
            }
        }
        if (ring_.size() == 3 && (!rules_.dropStraightCorners ||
                                  Orientation(Corner(0), Corner(1), Corner(2)) > rules_.straightTolerance))
            AddTriangle(out_, ring_[0], ring_[1], ring_[2]);
        return clean;
    }

private:
    Vector2 Corner(size_t at) const { return polygon_[ring_[at]]; }
    size_t Before(size_t at) const { return (at + ring_.size() - 1) % ring_.size(); }
    size_t After(size_t at) const { return (at + 1) % ring_.size(); }
    float Turn(size_t at) const { return Orientation(Corner(Before(at)), Corner(at), Corner(After(at))); }
    void Remove(size_t at) { ring_.erase(ring_.begin() + static_cast<std::ptrdiff_t>(at)); }

    // Clips the ear at `at`, or drops a straight corner there when the rules say so; false
    // when the ring is left as it was.
    bool TryClip(size_t at) {
        const uint32_t ia = ring_[Before(at)], ib = ring_[at], ic = ring_[After(at)];
        const Vector2 a = polygon_[ia], b = polygon_[ib], c = polygon_[ic];
        const float turn = Orientation(a, b, c);
        if (rules_.dropStraightCorners && std::fabs(turn) <= rules_.straightTolerance) {
            Remove(at);
            return true;
        }
        if (!(turn > rules_.straightTolerance)) return false;
        for (uint32_t ip : ring_) {
            if (ip == ia || ip == ib || ip == ic) continue;
            const Vector2 p = polygon_[ip];
            // Points that coincide with a corner (a ring that touches itself) do not block.
            if (p == a || p == b || p == c) continue;
            if (InTriangle(p, a, b, c, rules_.straightTolerance)) return false;
        }
        AddTriangle(out_, ia, ib, ic);
        Remove(at);
        return true;
    }

    // Progress through a crossing outline: the corner turning most to the left goes, as a
    // triangle if it turns at all.
    void CutMostConvexCorner() {
        size_t best = 0;
        float bestTurn = -INFINITY;
        for (size_t k = 0; k < ring_.size(); ++k) {
            const float turn = Turn(k);
            if (turn > bestTurn) {
                bestTurn = turn;
                best = k;
            }
        }
        if (bestTurn > 0.0f) AddTriangle(out_, ring_[Before(best)], ring_[best], ring_[After(best)]);
        Remove(best);
    }

    std::span<const Vector2> polygon_;
    const EarClipRules& rules_;
    std::vector<uint32_t>& out_;
    std::vector<uint32_t> ring_;
};

}  // namespace

bool TriangulatePolygon(std::span<const Vector2> polygon, std::vector<uint32_t>& out, const EarClipRules& rules) {
    if (polygon.size() < 3) return polygon.empty();
    return EarClipper(polygon, rules, out).Run();
}

}  // namespace engine
