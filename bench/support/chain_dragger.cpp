/*
 * Plays a level by handing out made-up mouse events, one queued frame per Poll. When the queue is
 * empty and the field is ready, PlanNextChain turns a chain of items into a press, small moves and
 * a release. Once the release is handed out, resolving_ blocks further planning until OnNextMove
 * fires or the level's moveID shows that no move was made. The listener captures this, so the
 * destructor has to remove it.
 */
#include "bench/support/chain_dragger.h"

#include <algorithm>
#include <cmath>

#include "engine/core/vector2.h"
#include "engine/render/camera.h"
#include "game/core/game_state.h"
#include "game/core/level_manager.h"
#include "tests/support/level_player.h"

namespace bench_support {
namespace {

// Uses the main camera unchecked; FieldReady makes sure there is one before a chain is planned.
engine::PlatformEvent Mouse(engine::PlatformEvent::Type type, engine::Vector2 world) {
    const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0.0f});
    engine::PlatformEvent e;
    e.type = type;
    e.x = screen.x;
    e.y = screen.y;
    return e;
}

}  // namespace

ChainDragger::ChainDragger() {
    listener_ = game::LevelManager::OnNextMove.AddListener([this] { ChainResolved(); });
}

ChainDragger::~ChainDragger() { game::LevelManager::OnNextMove.RemoveListener(listener_); }

bool ChainDragger::FieldReady() const {
    const game::LevelManager* level = game::LevelManager::THIS.get();
    return level && level->gameStatus() == game::GameState::Playing && !level->chainInputBlocked && !resolving_ &&
           engine::Camera::main() != nullptr;
}

// Queues the whole drag at once, from item positions copied now. Three items one unit apart take 1
// + 4 + 4 + 1 = 10 frames.
void ChainDragger::PlanNextChain() {
    using T = engine::PlatformEvent::Type;
    const testing_support::LevelPlayer::Chain chain =
        testing_support::LevelPlayer::BestChain([](const game::IColorableComponent&) { return 1.0f; });
    if (chain.empty()) return;
    std::vector<engine::Vector2> path;
    for (const game::IColorableComponent* item : chain) {
        const engine::Vector3 p = item->transform()->position();
        path.push_back({p.x, p.y});
    }
    frames_.push_back({Mouse(T::MouseMove, path.front()), Mouse(T::MouseDown, path.front())});
    for (size_t i = 1; i < path.size(); ++i) {
        const float distance = engine::Vector2::Distance(path[i - 1], path[i]);
        // A distance of 0.6 gives 2.4, rounded up to 3 moves of 0.2 each. At least one step keeps
        // the division below valid when two items share a position.
        const int steps = std::max(1, static_cast<int>(std::ceil(distance / 0.25f)));
        for (int s = 1; s <= steps; ++s) {
            const float t = static_cast<float>(s) / static_cast<float>(steps);
            frames_.push_back({Mouse(T::MouseMove, engine::Vector2::Lerp(path[i - 1], path[i], t))});
        }
    }
    frames_.push_back({Mouse(T::MouseMove, path.back()), Mouse(T::MouseUp, path.back())});
}

void ChainDragger::Poll(double /*frameStart*/, std::vector<engine::PlatformEvent>& out) {
    // A release the level did not take as a move (the chain came apart on the way) leaves
    // nothing to wait for.
    if (const game::LevelManager* level = game::LevelManager::THIS.get();
        resolving_ && releaseChecked_ == false && level) {
        // Checked once per release, on a later Poll than the one that handed it out, since the
        // level can react only after that Poll returns. If the move was taken, only OnNextMove
        // clears resolving_.
        releaseChecked_ = true;
        if (level->moveID == moveAtRelease_) resolving_ = false;
    }
    if (frames_.empty() && FieldReady()) PlanNextChain();
    if (frames_.empty()) return;
    out.insert(out.end(), frames_.front().begin(), frames_.front().end());
    frames_.pop_front();
    if (frames_.empty()) {
        // Released: the move is the level's until it says the chain is resolved.
        ++chainsPlayed_;
        resolving_ = true;
        releaseChecked_ = false;
        const game::LevelManager* level = game::LevelManager::THIS.get();
        // Read before the level has seen the release, so a different moveID at the check means the
        // move was taken.
        moveAtRelease_ = level ? level->moveID : -1;
    }
}

}  // namespace bench_support
