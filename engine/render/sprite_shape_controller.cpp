/*
 * Copies the x and y of the spline's control points into a new vector, without sampling the curve.
 */
#include "engine/render/sprite_shape_controller.h"

namespace engine {

std::vector<Vector2> SpriteShapeController::GetSplinePoints() const {
    std::vector<Vector2> out;
    out.reserve(spline.controlPoints.size());
    for (const auto& p : spline.controlPoints) out.push_back({p.position.x, p.position.y});
    return out;
}

}  // namespace engine
