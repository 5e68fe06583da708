#pragma once
#include <functional>
#include <vector>

#include "tools/artgen/vec2.h"

namespace artgen {

// A shape as a signed distance field: negative inside, positive outside, in pixels. The canvas
// derives anti-aliased coverage, outlines (Grow), rings (Shell) and shading from the one
// function, so every asset is a few lines of shapes instead of hand-drawn pixels.
//
// The primitives are exact distances; combinations keep a lower bound of the true distance
// outside the shape, which is what the canvas relies on to skip empty areas safely.
using Sdf = std::function<float(Vec2)>;

// primitives
Sdf Circle(Vec2 centre, float radius);
Sdf Ellipse(Vec2 centre, Vec2 radii);
Sdf Box(Vec2 centre, Vec2 halfSize, float cornerRadius = 0.0f);
Sdf Capsule(Vec2 a, Vec2 b, float radius);
Sdf Polygon(std::vector<Vec2> points);
Sdf RegularStar(Vec2 centre, float outerRadius, float innerRadius, int points, float rotation = 0.0f);
Sdf RegularPolygon(Vec2 centre, float radius, int sides, float rotation = 0.0f);
// A heart whose bounding box is about `size` wide and tall, centred on `centre`.
Sdf Heart(Vec2 centre, float size);
// The part of a ring of `radius` and half-thickness `halfWidth` between two angles (radians,
// 0 = right, increasing clockwise on screen), with round ends.
Sdf Arc(Vec2 centre, float radius, float halfWidth, float fromAngle, float toAngle);
// A pie slice between two angles, for colour wheels.
Sdf Wedge(Vec2 centre, float radius, float fromAngle, float toAngle);
// Half-plane: inside where Dot(p - point, normal) < 0.
Sdf HalfPlane(Vec2 point, Vec2 normal);

// combinations
Sdf Union(Sdf a, Sdf b);
Sdf Union(std::vector<Sdf> shapes);
Sdf SmoothUnion(Sdf a, Sdf b, float blend);
Sdf Intersect(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf cut);
Sdf Grow(Sdf a, float amount);     // negative shrinks; rounds the corners it grows past
Sdf Shell(Sdf a, float halfWidth);  // the outline band of a shape
Sdf Move(Sdf a, Vec2 offset);
Sdf Rotate(Sdf a, Vec2 pivot, float radians);
Sdf Scale(Sdf a, Vec2 pivot, float factor);
// Repeats a shape drawn near x = 0 every `period` pixels along x, so a strip tiles seamlessly.
Sdf RepeatX(Sdf a, float period);
Sdf MirrorX(Sdf a, float axisX);

}  // namespace artgen
