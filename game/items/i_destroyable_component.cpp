#include "game/items/i_destroyable_component.h"

namespace game {

void IDestroyableComponent::OnGetFromPool(engine::Vector2 /*position*/) { destroyed = false; }

}  // namespace game
