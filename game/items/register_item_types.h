#pragma once

namespace game {

// Makes the component types and the reflected asset types of game/items known by name, so
// scenes, templates and the pool settings asset can name them. Call at start-up (the game,
// the content tools, tests that load content); repeating it is harmless.
void RegisterItemTypes();

}  // namespace game
