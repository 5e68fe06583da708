/*
 * Sums the cross products of a triangle fan around the first corner: a unit square gives 1 + 1 =
 * 2.
 */
#include "engine/geometry/polygon_area.h"

namespace engine {

float SignedDoubleArea(std::span<const Vector2> polygon) {
    const size_t n = polygon.size();
    if (n < 3) return 0.0f;
    const Vector2 origin = polygon[0];
    float sum = 0.0f;
    for (size_t i = 1; i + 1 < n; ++i) {
        const Vector2 u = polygon[i] - origin, v = polygon[i + 1] - origin;
        sum += u.x * v.y - u.y * v.x;
    }
    return sum;
}

}  // namespace engine
