#include "engine/render/ear_clipping.h"

#include <cmath>

#include "engine/render/convex_clip.h"

namespace engine {
namespace {

float Orientation(Vector2 a, Vector2 b, Vector2 c) { return clip::Cross(b - a, c - a); }

// Inside or on the edge of the counter-clockwise triangle (a, b, c).
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Orientation(a, b, p) >= 0.0f && Orientation(b, c, p) >= 0.0f && Orientation(c, a, p) >= 0.0f;
}

}  // namespace

bool TriangulatePolygon(std::span<const Vector2> polygon, std::vector<uint32_t>& out) {
    const size_t n = polygon.size();
    if (n < 3) return n == 0;
    // Work on a counter-clockwise ring of indices.
    std::vector<uint32_t> ring;
    ring.reserve(n);
    float area = clip::DoubleArea(polygon);
    for (size_t i = 0; i < n; ++i) ring.push_back(static_cast<uint32_t>(area >= 0.0f ? i : n - 1 - i));

    bool clean = true;
    size_t guard = 0;
    size_t i = 0;
    while (ring.size() > 3) {
        const size_t m = ring.size();
        if (guard > m) {
            // No ear in a whole pass: the outline crosses itself. Cut the most convex corner to
            // make progress.
            clean = false;
            size_t best = 0;
            float bestTurn = -INFINITY;
            for (size_t k = 0; k < m; ++k) {
                const float turn = Orientation(polygon[ring[(k + m - 1) % m]], polygon[ring[k]], polygon[ring[(k + 1) % m]]);
                if (turn > bestTurn) {
                    bestTurn = turn;
                    best = k;
                }
            }
            const uint32_t a = ring[(best + m - 1) % m], b = ring[best], c = ring[(best + 1) % m];
            if (bestTurn > 0.0f) {
                out.push_back(a);
                out.push_back(b);
                out.push_back(c);
            }
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(best));
            guard = 0;
            continue;
        }
        i %= m;
        const uint32_t ia = ring[(i + m - 1) % m], ib = ring[i], ic = ring[(i + 1) % m];
        const Vector2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
        const float turn = Orientation(a, b, c);
        if (turn == 0.0f) {
            // A straight-through, repeated or doubling-back point adds no area: drop it.
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            guard = 0;
            continue;
        }
        bool ear = turn > 0.0f;
        for (size_t k = 0; ear && k < m; ++k) {
            const uint32_t ip = ring[k];
            if (ip == ia || ip == ib || ip == ic) continue;
            const Vector2 p = polygon[ip];
            // Points that coincide with a corner (a ring that touches itself) do not block.
            if (p == a || p == b || p == c) continue;
            if (InTriangle(p, a, b, c)) ear = false;
        }
        if (ear) {
            out.push_back(ia);
            out.push_back(ib);
            out.push_back(ic);
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            guard = 0;
        } else {
            ++i;
            ++guard;
        }
    }
    if (ring.size() == 3 && Orientation(polygon[ring[0]], polygon[ring[1]], polygon[ring[2]]) > 0.0f) {
        out.push_back(ring[0]);
        out.push_back(ring[1]);
        out.push_back(ring[2]);
    }
    return clean;
}

}  // namespace engine
