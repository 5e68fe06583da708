/*
 * Overwrites the whole world rotation, so any x or y tilt becomes 0.
 */
#include "game/specials/striped_arrow.h"

#include "engine/core/quaternion.h"
#include "engine/core/transform.h"

namespace game {

void StripedArrow::Point() { transform()->SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, angle)); }

}  // namespace game
