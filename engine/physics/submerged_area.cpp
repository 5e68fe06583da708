#include "engine/physics/submerged_area.h"

#include <box2d/b2_settings.h>

#include <cmath>
#include <iterator>

#include "engine/core/mathf.h"

namespace engine {

SubmergedPart SubmergedPolygon(const Vector2* corners, int count, float level) {
    // Clip to the half plane below the surface, then the usual area and centroid sums.
    Vector2 clipped[2 * b2_maxPolygonVertices + 2];
    int n = 0;
    for (int i = 0; i < count && n + 2 <= static_cast<int>(std::size(clipped)); ++i) {
        Vector2 a = corners[i], b = corners[(i + 1) % count];
        bool aIn = a.y <= level, bIn = b.y <= level;
        if (aIn) clipped[n++] = a;
        if (aIn != bIn) {
            float t = (level - a.y) / (b.y - a.y);
            clipped[n++] = {a.x + (b.x - a.x) * t, level};
        }
    }
    SubmergedPart part;
    if (n < 3) return part;
    float twiceArea = 0.0f;
    Vector2 sum;
    for (int i = 0; i < n; ++i) {
        Vector2 a = clipped[i], b = clipped[(i + 1) % n];
        float cross = a.x * b.y - a.y * b.x;
        twiceArea += cross;
        sum += (a + b) * cross;
    }
    if (std::fabs(twiceArea) <= 1e-12f) return part;
    part.area = std::fabs(twiceArea) * 0.5f;
    part.centroid = sum / (3.0f * twiceArea);
    return part;
}

SubmergedPart SubmergedCircle(Vector2 center, float radius, float level) {
    SubmergedPart part;
    float depth = level - center.y;  // how far the surface is above the centre
    if (radius <= 0.0f || depth <= -radius) return part;
    if (depth >= radius) {
        part.area = Mathf::PI * radius * radius;
        part.centroid = center;
        return part;
    }
    // Circular segment below the chord at height `depth` above the centre.
    float r2 = radius * radius;
    float h = radius + depth;  // segment height, from the bottom of the circle up
    float d = radius - h;      // chord's distance from the centre (negative past half)
    float area = r2 * std::acos(d / radius) - d * std::sqrt(std::fmax(0.0f, r2 - d * d));
    float chordHalf = std::sqrt(std::fmax(0.0f, r2 - d * d));
    // The segment's centroid lies 2c^3 / (3A) below the centre, c being the half chord.
    part.area = area;
    part.centroid = {center.x, center.y - (2.0f * chordHalf * chordHalf * chordHalf) / (3.0f * area)};
    return part;
}

}  // namespace engine
