#pragma once

namespace game {

// Makes the component types and the reflected asset types of game/core known by name, so
// scenes, templates and settings assets can name them (the game and the content tools call
// it at start-up; tests that load content call it too). Repeating it is harmless.
void RegisterCoreTypes();

}  // namespace game
