/*
 * Counts the items a level holds after ten seconds of play and picks the fullest shipped level by
 * that count. Each candidate is loaded and played in the same HeadlessGame with the same seed;
 * scenes without a level number and the benchmarks' own levels are skipped. The game is left in
 * the last level measured, so the chosen one has to be loaded again before use.
 */
#include "bench/support/densest_level.h"

#include <cstdio>
#include <optional>
#include <string>

#include "bench/support/bench_levels.h"
#include "bench/support/headless_game.h"
#include "game/core/game_state.h"
#include "game/core/level_manager.h"
#include "game/core/level_scene_loader.h"

namespace bench_support {
namespace {

constexpr int kCountAfterFrames = 10 * 60;
// A level whose opening takes longer than this is counted when it ends.
constexpr int kMostFrames = 60 * 60;

}  // namespace

int ItemsTenSecondsIntoPlay(HeadlessGame& game, int level, unsigned long long seed) {
    if (!game.LoadLevel(level, seed)) return -1;
    int inPlay = 0;
    for (int f = 0; f < kMostFrames && inPlay < kCountAfterFrames; ++f) {
        game.Frame();
        const game::LevelManager* manager = game::LevelManager::THIS.get();
        // Only frames spent in Playing count: after an opening of 200 frames, the items are
        // counted at frame 800.
        if (manager && manager->gameStatus() == game::GameState::Playing) ++inPlay;
    }
    return HeadlessGame::ItemCount();
}

int DensestShippedLevel(HeadlessGame& game, unsigned long long seed, int& items) {
    int densest = 0;
    items = 0;
    for (const std::string& name : game::ShippedLevelSceneNames()) {
        const std::optional<int> level = game::LevelNumberOfDataScene(name);
        if (!level || IsBenchLevel(*level)) continue;
        const int count = ItemsTenSecondsIntoPlay(game, *level, seed);
        if (count < 0) return 0;
        std::printf("level %d holds %d items ten seconds into play\n", *level, count);
        // Strictly greater, so on a tie the level listed first stays chosen.
        if (count > items) {
            items = count;
            densest = *level;
        }
    }
    return densest;
}

}  // namespace bench_support
