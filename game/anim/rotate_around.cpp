/*
 * Turns the object to its target, then moves it along the circle; a full turn takes 90 seconds.
 */
#include "game/anim/rotate_around.h"

#include "engine/core/time.h"

namespace game {

void RotateAround::FixedUpdate() {
    if (!target) return;
    const engine::Vector3 centre = target->position();
    transform()->LookAt(centre);
    transform()->RotateAround(centre, engine::Vector3::up(), kDegreesPerSecond * engine::Time::deltaTime());
}

}  // namespace game
