#pragma once

namespace app {

// Makes every component and asset type of the engine and the game known by name, so content
// can create them. Called once at start-up by the game and by the content tools.
void RegisterAllTypes();

}  // namespace app
