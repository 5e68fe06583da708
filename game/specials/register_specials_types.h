#pragma once

namespace game {

// Registers the special items' components that templates name.
void RegisterSpecialsTypes();

}  // namespace game
