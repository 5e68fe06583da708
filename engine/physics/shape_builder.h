#pragma once
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_polygon_shape.h>

#include <span>
#include <variant>
#include <vector>

#include "engine/core/vector2.h"
#include "engine/physics/physics_math.h"

namespace engine {

using PhysicsShape = std::variant<b2CircleShape, b2PolygonShape, b2EdgeShape>;

// Turns a collider's shape, described in its own local space, into Box2D shapes in the frame
// of the body that carries it. The map includes the collider's offset, its transform (with
// scale) and, for colliders on child objects, the way from the child to the body. Pieces that
// collapse under the map (zero scale, slivers thinner than Box2D can hold) are left out
// rather than handed to Box2D, which would replace them with a default box.
class ShapeBuilder {
public:
    ShapeBuilder(const physics_math::Affine2& localToHost, Vector2 offset);
    // Starts over with another map and offset and no shapes, keeping the room its list took.
    void Restart(const physics_math::Affine2& localToHost, Vector2 offset);

    void AddCircle(Vector2 center, float radius);
    // A convex outline of up to 8 corners, any winding.
    void AddConvex(std::span<const Vector2> corners);
    // A two-sided segment.
    void AddSegment(Vector2 a, Vector2 b);
    // A segment thickened by `radius`: an 8-corner polygon with flattened round ends (Box2D
    // 2.4 edges have no thickness of their own).
    void AddThickSegment(Vector2 a, Vector2 b, float radius);

    const std::vector<PhysicsShape>& shapes() const { return shapes_; }

private:
    void AddHostConvex(std::span<const b2Vec2> corners);

    physics_math::Affine2 map_;
    Vector2 offset_;
    std::vector<PhysicsShape> shapes_;
};

// Convex hull of up to 8 Box2D-frame corners after welding near-duplicates; returns the
// corner count (0 when the outline is too thin or too small for Box2D).
int ConvexHullForBox2D(std::span<const b2Vec2> corners, b2Vec2 (&hull)[b2_maxPolygonVertices]);

}  // namespace engine
