#pragma once

namespace game {

// Registers the animation components that scenes and templates name.
void RegisterAnimTypes();

}  // namespace game
