/*
 * Runs Box2D's distance query on the bare cores of two shapes, then takes circle radii off the
 * result itself, so the skin around polygons never enters the gap.
 */
#include "engine/physics/shape_distance.h"

#include <box2d/b2_distance.h>

#include <cmath>

namespace engine {

ShapeGap MeasureGap(const b2Shape* a, int childA, const b2Transform& xfA, const b2Shape* b, int childB,
                    const b2Transform& xfB) {
    b2DistanceInput input;
    input.proxyA.Set(a, childA);
    input.proxyB.Set(b, childB);
    input.transformA = xfA;
    input.transformB = xfB;
    input.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &input);
    float ra = a->GetType() == b2Shape::e_circle ? a->m_radius : 0.0f;
    float rb = b->GetType() == b2Shape::e_circle ? b->m_radius : 0.0f;
    ShapeGap gap;
    b2Vec2 n = out.pointB - out.pointA;
    float core = n.Normalize();
    gap.pointA = out.pointA + ra * n;
    gap.pointB = out.pointB - rb * n;
    gap.overlapped = core <= ra + rb + 10.0f * b2_epsilon;
    // Circles of radius 1 and 2 with centres 5 apart: core is 5, distance 5 - 1 - 2 = 2.
    gap.distance = gap.overlapped ? 0.0f : core - ra - rb;
    // Once outlines cross, the two surface points have passed each other, so both become their
    // midpoint.
    if (gap.overlapped) gap.pointA = gap.pointB = 0.5f * (gap.pointA + gap.pointB);
    return gap;
}

}  // namespace engine
