#pragma once
#include "engine/core/vector2.h"

namespace game {

// A component that resets itself each time its object is handed out by the pool and put on
// the field (colour, flags, sprite, special state). IPoolableComponent::SetupFromPool calls
// every one on the object, in component order.
class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual void OnGetFromPool(engine::Vector2 position) = 0;
};

}  // namespace game
