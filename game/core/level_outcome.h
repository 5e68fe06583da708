#pragma once
#include <string_view>

#include "game/core/play_counters.h"

namespace game {

// How the level in play stands, or how it ended, read from the level controller as the player
// sees it on the top bar and the end panel.
struct LevelOutcome {
    enum class Result { Unfinished, Won, Lost };

    int level = 0;  // 0 before any level started
    Result result = Result::Unfinished;
    int movesUsed = 0;
    // Moves left when the level was decided; the end bonus spends them afterwards.
    int movesLeft = 0;
    int score = 0;
    int stars = 0;
    int diamondsCollected = 0;
    int diamondsNeeded = 0;
    PlayCounters counters;
};

std::string_view ResultName(LevelOutcome::Result result);  // "won", "lost", "unfinished"

// Follows the level controller frame by frame and keeps the outcome of the level being played:
// a new attempt (preparation) starts it over; a win counts once the end bonus has been paid
// and the win panel shows, a loss once the level has run out of moves with diamonds missing.
class LevelOutcomeWatcher {
public:
    // Reads the controller; call once a frame after the frame has run.
    void Observe();

    const LevelOutcome& outcome() const { return outcome_; }
    bool ended() const { return outcome_.result != LevelOutcome::Result::Unfinished; }

private:
    LevelOutcome outcome_;
    bool decided_ = false;  // the moves are kept from the moment the result was known
};

}  // namespace game
