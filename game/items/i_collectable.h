#pragma once

namespace game {

// Something the level goal counts when it is picked up (the diamond).
class ICollectable {
public:
    virtual ~ICollectable() = default;
    virtual bool IsCollected() = 0;
    virtual void Collect() = 0;
};

}  // namespace game
