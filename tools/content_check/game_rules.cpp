#include "tools/content_check/game_rules.h"

#include "tools/content_check/content_check.h"

namespace tools {

void AddGameContentRules(ContentChecker&) {}

}  // namespace tools
