/*
 * Answers box questions by turning centre and half-size into low and high corners, comparing axis
 * by axis, and storing any new box through SetMinMax.
 */
#include "engine/physics/bounds.h"

#include <cmath>

namespace engine {

void Bounds::SetMinMax(Vector3 min, Vector3 max) {
    // The half-size comes first because the centre is measured from it: min 2 and max 6 give
    // extents 2, then centre 4.
    extents = (max - min) * 0.5f;
    center = min + extents;
}

void Bounds::Encapsulate(Vector3 point) {
    Vector3 lo = min(), hi = max();
    SetMinMax({std::fmin(lo.x, point.x), std::fmin(lo.y, point.y), std::fmin(lo.z, point.z)},
              {std::fmax(hi.x, point.x), std::fmax(hi.y, point.y), std::fmax(hi.z, point.z)});
}

void Bounds::Encapsulate(const Bounds& other) {
    Encapsulate(other.min());
    Encapsulate(other.max());
}

bool Bounds::Contains(Vector3 p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// Equality counts, so boxes that share only an edge intersect.
bool Bounds::Intersects(const Bounds& o) const {
    Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

Vector3 Bounds::ClosestPoint(Vector3 p) const {
    Vector3 lo = min(), hi = max();
    return {std::fmin(std::fmax(p.x, lo.x), hi.x), std::fmin(std::fmax(p.y, lo.y), hi.y),
            std::fmin(std::fmax(p.z, lo.z), hi.z)};
}

}  // namespace engine
