#pragma once

namespace game {

// Makes the component types of game/selection known by name, so scenes and templates can
// carry them. Call at start-up; repeating it is harmless.
void RegisterSelectionTypes();

}  // namespace game
