#pragma once

namespace tools {

class ContentChecker;

// The game's own content rules beyond "it loads": every shipped level is checked as the game
// builds it, for its asset (star thresholds), its outline and its scene's creation order.
void AddGameContentRules(ContentChecker& checker);

}  // namespace tools
