#pragma once
#include <functional>

#include "engine/core/vector2.h"

namespace game {

// A behaviour of a destroyable object that reacts to a hit. The hit entry point
// (IDestroyableComponent::Hit) hands the hit to every IHittable of the object, each with the
// object's destroy step as `callback`: an ordinary item runs it a moment later, a special
// item when its own effect is done, and a component that only takes part (the item physics)
// never does.
class IHittable {
public:
    virtual ~IHittable() = default;
    virtual void Hit(engine::Vector2 position, std::function<void()> callback) = 0;
};

}  // namespace game
