#pragma once

namespace engine {

// Surface properties shared by colliders (a plain asset). A collider without one uses its
// body's, and without either the defaults below.
//
// authored: friction, bounciness
struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0.0f;
};

}  // namespace engine
