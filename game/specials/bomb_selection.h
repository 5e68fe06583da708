#pragma once
#include "engine/core/behaviour.h"
#include "engine/serial/reflect.h"

namespace game {

// Marks the ring burst shown around a colour-mix bomb as it explodes
// ("Prefabs/Effects/bomb_selection"); the burst plays by itself and its maker removes it.
class BombSelection : public engine::Behaviour {};

}  // namespace game

REFLECT(game::BombSelection)
