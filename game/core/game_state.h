#pragma once
#include "engine/serial/reflect.h"

namespace game {

// The states of the level controller. The numbers are fixed: ad rules in the game settings
// asset name states by them, and so do saved analytics.
enum class GameState : int {
    Map = 0,
    PrepareGame = 1,
    PrepareBoosts = 2,
    Playing = 3,
    Highscore = 4,
    GameOver = 5,
    Pause = 6,
    WaitBeforeWin = 7,
    PreWinAnimations = 8,
    Win = 9,
    WaitForPopup = 10,
    WaitAfterClose = 11,
    BlockedGame = 12,
    Tutorial = 13,
    PreTutorial = 14,
    WaitForPotion = 15,
    PreFailed = 16,
    PreFailedBomb = 17,
    RegenLevel = 18,
};

}  // namespace game

REFLECT_ENUM(game::GameState, Map, PrepareGame, PrepareBoosts, Playing, Highscore, GameOver, Pause, WaitBeforeWin,
             PreWinAnimations, Win, WaitForPopup, WaitAfterClose, BlockedGame, Tutorial, PreTutorial, WaitForPotion,
             PreFailed, PreFailedBomb, RegenLevel)
