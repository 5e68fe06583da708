#pragma once
#include <vector>

#include "engine/core/vector3.h"

namespace game {

class IHighlightableComponent;

// A special item whose blast can be previewed: what an explosion at `position` would destroy,
// so the selection can show it before the chain is released (striped items, spiral bombs).
class IExplodable {
public:
    virtual ~IExplodable() = default;
    virtual std::vector<IHighlightableComponent*> GetDestroyItems(engine::Vector3 position) = 0;
};

}  // namespace game
