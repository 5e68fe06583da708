#pragma once
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/layer_mask.h"
#include "engine/core/vector2.h"

namespace engine {

class Collider2D;

// A body of fluid: dynamic bodies overlapping this object's colliders that have
// `usedByEffector` set are pushed up by the weight of the fluid their submerged area
// displaces, slowed by drag in proportion to that area, and carried by the flow. The surface
// is the horizontal line `surfaceLevel` above the object's position; only the part of a
// collider below it counts. Sleeping bodies are left alone (a settled float stays put).
// Applied before every step, so a body enters the water one step after it touches it.
//
// authored: surfaceLevel, density, linearDrag, angularDrag, flowAngle, flowMagnitude,
//           useColliderMask, colliderMask
class BuoyancyEffector2D : public Behaviour {
public:
    float surfaceLevel = 0.0f;
    float density = 2.0f;
    float linearDrag = 1.0f;
    float angularDrag = 1.0f;
    float flowAngle = 0.0f;        // degrees, 0 = along +x
    float flowMagnitude = 0.0f;    // force on a fully submerged collider
    bool useColliderMask = false;  // else the layer collision matrix decides
    int colliderMask = LayerMask::kAllLayers;

    ~BuoyancyEffector2D() override;

    // World y of the surface.
    float surfaceY() const;
    // Engine-internal: called by the physics world before each step.
    void Apply();

protected:
    void EngineEnable() override;
    void EngineDisable() override;

private:
    std::vector<Collider2D*> inside_;  // scratch, kept to avoid allocating every step
    bool registered_ = false;
};

}  // namespace engine
