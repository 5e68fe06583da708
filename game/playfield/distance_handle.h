#pragma once

namespace engine {
class Transform;
}

namespace game {

// The gap between two round items, rim to rim: a chain's line segment is drawn across it.
class DistanceHandle {
public:
    // Each item's rim lies half its size from its centre towards the other item, the size
    // being the length of its local scale as a 3D vector (a scale of (1, 1, 1) counts
    // about 1.732). The result is the distance between the two rims in the plane (z ignored).
    // Two items at the same place have no direction between them: the rims are the centres
    // and the result is 0.
    static float GetDistance(const engine::Transform& item, const engine::Transform& item2);
};

}  // namespace game
