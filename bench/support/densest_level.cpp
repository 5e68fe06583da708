#include "bench/support/densest_level.h"

#include <cstdio>
#include <string>
#include <vector>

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

int DensestShippedLevel(HeadlessGame& game, unsigned long long seed, int& items) {
    const std::vector<std::string> levels = game::ShippedLevelSceneNames();
    int densest = 0;
    items = 0;
    for (size_t n = 0; n < levels.size(); ++n) {
        const int level = static_cast<int>(n) + 1;
        if (!game.LoadLevel(level, seed)) return 0;
        int inPlay = 0;
        for (int f = 0; f < kMostFrames && inPlay < kCountAfterFrames; ++f) {
            game.Frame();
            const game::LevelManager* manager = game::LevelManager::THIS.get();
            if (manager && manager->gameStatus() == game::GameState::Playing) ++inPlay;
        }
        const int count = HeadlessGame::ItemCount();
        std::printf("level %d holds %d items ten seconds into play\n", level, count);
        if (count > items) {
            items = count;
            densest = level;
        }
    }
    return densest;
}

}  // namespace bench_support
