#pragma once
#include <box2d/b2_math.h>
#include <box2d/b2_shape.h>

#include <limits>

namespace engine {

// How far apart two Box2D shapes' true outlines are: circle radii count, the thin skin Box2D
// keeps around polygons does not, so a point on a box's edge is on the box. Queries and
// collider distances use this so they agree with OverlapPoint.
struct ShapeGap {
    float distance = std::numeric_limits<float>::infinity();  // 0 when overlapping
    b2Vec2 pointA{0.0f, 0.0f};                                // nearest points (the same when overlapping)
    b2Vec2 pointB{0.0f, 0.0f};
    bool overlapped = false;
};

ShapeGap MeasureGap(const b2Shape* a, int childA, const b2Transform& xfA, const b2Shape* b, int childB,
                    const b2Transform& xfB);

}  // namespace engine
