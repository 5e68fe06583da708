#pragma once
#include "engine/core/behaviour.h"
#include "engine/serial/reflect.h"

namespace game {

// Marks the burst shown when a colour-mix bomb goes off ("Prefabs/Effects/boom"); the burst
// plays by itself and its maker removes it.
class BombExplosion : public engine::Behaviour {};

}  // namespace game

REFLECT(game::BombExplosion)
