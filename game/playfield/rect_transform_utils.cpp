/*
 * Measures a rect transform in world space from its four corners and leaves those corners in the
 * shared rectV.
 */
#include "game/playfield/rect_transform_utils.h"

#include <cmath>

#include "engine/ui/rect_transform.h"

namespace game {

engine::Rect RectTransformUtils::GetWorldRect(const engine::RectTransform& rectTransform) {
    engine::Vector3 corners[4];
    rectTransform.GetWorldCorners(corners);
    rectV = std::vector<engine::Vector3>(std::begin(corners), std::end(corners));
    const engine::Vector3& bottomLeft = rectV[0];
    const engine::Vector3& topLeft = rectV[1];
    const engine::Vector3& bottomRight = rectV[3];
    // A width of 7.9 becomes 7, while a height of 7.9 stays 7.9.
    return {bottomLeft.x, bottomLeft.y, std::trunc(bottomRight.x - bottomLeft.x), topLeft.y - bottomLeft.y};
}

}  // namespace game
