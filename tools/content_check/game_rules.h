#pragma once

namespace tools {

class ContentChecker;

// The game's own content rules beyond "it loads": every shipped level is checked as the game
// builds it, for its data (the rules the game loads every level with, all faults listed), its
// outline, whether its walls stay in view, and its scene's creation order.
void AddGameContentRules(ContentChecker& checker);

}  // namespace tools
