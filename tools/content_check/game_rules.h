#pragma once

namespace tools {

class ContentChecker;

// The game's own content rules beyond "it loads" (level star thresholds, the level scene's
// creation order), added as the game's Parts arrive.
void AddGameContentRules(ContentChecker& checker);

}  // namespace tools
