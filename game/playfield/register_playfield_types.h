#pragma once

namespace game {

// Makes the component types of game/playfield known by name to scenes and templates, and names
// the game's physics layers they use. The game and the content tools call it at start-up, tests
// that load content too; repeating it is harmless.
void RegisterPlayfieldTypes();

}  // namespace game
