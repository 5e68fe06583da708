#pragma once
#include <string_view>
#include <vector>

#include "engine/core/result.h"

#include "game/core/level_scriptable.h"

namespace game {

// The three star thresholds of a level as the controller uses them.
struct StarThresholds {
    int star1 = 0;
    int star2 = 0;
    int star3 = 0;
};

// The first three entries of the level's Stars. A threshold the asset leaves out cannot be
// reached (INT_MAX), so a short list never hands out stars for free; it is a content error
// and says so once per call, naming the level. Entries after the third are not read.
StarThresholds ReadStarThresholds(const LevelScriptable& level, std::string_view levelName);

// What the content checker asks of a level's Stars: exactly three thresholds (only three are
// read), each above 0 and each above the one before. One error per fault, naming `file`.
std::vector<engine::Error> CheckStarThresholds(const LevelScriptable& level, std::string_view file);

// How full the score bar is: Score / star3, kept in [0, 1]. A third threshold of 0 or less
// (a content error the checker reports) shows a full bar rather than dividing by it.
float ScoreBarFill(int score, int star3);

// Where a star marker sits along the bar, in whole percent: floor(star x 100 / star3), in
// [0, 100]. With star3 <= 0 there is nothing to measure against, and every marker sits at 0.
int StarMarkerPercent(int star, int star3);

}  // namespace game
