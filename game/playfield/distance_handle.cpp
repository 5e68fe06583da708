/*
 * Measures from rim point to rim point without a sign, so overlapping items give the depth of the
 * overlap: centres 4 apart in the plane with rims at 3 each give 2.
 */
#include "game/playfield/distance_handle.h"

#include "engine/core/transform.h"
#include "engine/core/vector2.h"
#include "engine/core/vector3.h"

namespace game {

float DistanceHandle::GetDistance(const engine::Transform& item, const engine::Transform& item2) {
    const engine::Vector3 p1 = item.position();
    const engine::Vector3 p2 = item2.position();
    const engine::Vector3 rim1 = p2 + (p1 - p2).normalized() * (item2.localScale().magnitude() * 0.5f);
    const engine::Vector3 rim2 = p1 + (p2 - p1).normalized() * (item.localScale().magnitude() * 0.5f);
    return engine::Vector2::Distance(rim2, rim1);
}

}  // namespace game
