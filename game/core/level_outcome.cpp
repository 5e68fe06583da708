/*
 * Copies the level controller's values into one outcome per frame until a win or loss freezes it;
 * a later PrepareGame starts the next one.
 */
#include "game/core/level_outcome.h"

#include "game/core/game_state.h"
#include "game/core/level_manager.h"

namespace game {

std::string_view ResultName(LevelOutcome::Result result) {
    switch (result) {
        case LevelOutcome::Result::Won: return "won";
        case LevelOutcome::Result::Lost: return "lost";
        case LevelOutcome::Result::Unfinished: break;
    }
    return "unfinished";
}

void LevelOutcomeWatcher::Observe() {
    LevelManager* level = LevelManager::THIS.get();
    if (!level) return;
    const GameState state = level->gameStatus();
    if (state == GameState::Map) return;
    // The reset comes before the ended() test; after it, a finished outcome would block every
    // later attempt.
    if (state == GameState::PrepareGame) {
        outcome_ = LevelOutcome{};
        decided_ = false;
    }
    if (ended()) return;
    const bool won = state == GameState::Win;
    const bool lost = state == GameState::PreFailed || state == GameState::GameOver;
    // decided_ is set only after this copy, so the first deciding frame still records its moves.
    // Score and stars keep updating through PreWinAnimations, up to the frame that sets a result.
    if (!decided_) {
        outcome_.movesUsed = level->moveID;
        outcome_.movesLeft = level->Limit;
    }
    decided_ = decided_ || won || lost || state == GameState::PreWinAnimations;
    outcome_.level = level->currentLevel;
    outcome_.score = LevelManager::Score;
    outcome_.stars = level->stars;
    outcome_.diamondsCollected = level->TargetDiamonds;
    outcome_.diamondsNeeded = level->TotalCollect();
    outcome_.counters = level->counters;
    if (won) outcome_.result = LevelOutcome::Result::Won;
    if (lost) outcome_.result = LevelOutcome::Result::Lost;
}

}  // namespace game
