#pragma once
#include "engine/core/event.h"

namespace game {

// A level-flow notification without arguments. The level controller holds nine of them as
// class-wide members; anything may subscribe or unsubscribe at any time, and raising one
// nobody listens to does nothing.
using GameStateEvents = engine::Event<>;

}  // namespace game
