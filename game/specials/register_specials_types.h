#pragma once

namespace game {

// Makes the component types of game/specials known by name, so templates can carry them.
// Call at start-up; repeating it is harmless.
void RegisterSpecialsTypes();

}  // namespace game
