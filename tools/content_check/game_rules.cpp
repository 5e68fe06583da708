#include "tools/content_check/game_rules.h"

#include "game/playfield/outline_limits.h"
#include "tools/content_check/content_check.h"

namespace tools {

void AddGameContentRules(ContentChecker& checker) {
    // Level outlines must stay within what the mask, the wall scan and the camera can handle.
    checker.AddRule([](const std::string& file, const std::string& kind, std::vector<ContentProblem>& out) {
        if (kind != "scene") return;
        for (auto& e : game::CheckLevelOutlines(file)) out.push_back({"bad outline", std::move(e)});
    });
}

}  // namespace tools
