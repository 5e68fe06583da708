#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/serial/reflect.h"

namespace game {

class Item;

// Sits on an item's animated part and passes that part's animation events on to the item.
class ItemAnimEvents : public engine::Behaviour {
public:
    // authored
    engine::Ref<Item> item;
    engine::Ref<engine::GameObject> particals;

    // The destroy animation reached its end event.
    void SetAnimationDestroyingFinished();
};

}  // namespace game

REFLECT(game::ItemAnimEvents, item, particals)
