#pragma once
#include "engine/core/behaviour.h"
#include "engine/serial/reflect.h"

namespace game {

// Hit points of an obstacle that takes several hits (a gift box): while `health` is above 0 a
// destroy step leaves the object standing. The obstacle's own behaviour lowers it.
class IHealthableComponent : public engine::Behaviour {
public:
    // authored
    int health = 0;

    void AddHealth(int h) { health += h; }
    void SubtractHealth(int h) { health -= h; }
    bool IsStillAlive() const { return health > 0; }
};

}  // namespace game

REFLECT(game::IHealthableComponent, health)
