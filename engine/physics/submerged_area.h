#pragma once
#include "engine/core/vector2.h"

namespace engine {

// How much of a shape lies below a horizontal water line, and where that part's centre is:
// what buoyancy pushes on.
struct SubmergedPart {
    float area = 0.0f;
    Vector2 centroid;
};

// A convex polygon (either winding) below y = level.
SubmergedPart SubmergedPolygon(const Vector2* corners, int count, float level);
// A circle below y = level.
SubmergedPart SubmergedCircle(Vector2 center, float radius, float level);

}  // namespace engine
