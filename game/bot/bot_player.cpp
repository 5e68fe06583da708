/*
 * Plays chains by pointer, one step per frame. Each Poll either advances the drag under way or,
 * between drags, settles the last one's outcome, sits out a wait, or searches the field for a new
 * chain; whatever was scripted is then sent. A drag runs from StartDrag through repeated
 * ContinueDrag calls to a release, and CheckOutcome judges it on the following Poll by the moves
 * left. The list of refused drags links the two halves: a release adds to it, a counted move
 * empties it, and Choose skips what it holds.
 */
#include "game/bot/bot_player.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/vector3.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "game/bot/bot_field.h"
#include "game/core/game_state.h"
#include "game/core/level_manager.h"
#include "game/items/i_colorable_component.h"
#include "game/playfield/camera_2d_follow.h"
#include "game/selection/selection_manager.h"
#include "game/selection/touch_blocker.h"

namespace game {
namespace {

using Space = engine::ScriptedInput::Space;

engine::Vector2 PositionOf(const IColorableComponent& item) { return item.transform()->position(); }

engine::Vector2 MainCameraWorldToScreen(engine::Vector2 world) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return world;
    const engine::Vector3 screen = camera->WorldToScreenPoint({world.x, world.y, 0.0f});
    return {screen.x, screen.y};
}

}  // namespace

BotPlayer::BotPlayer(BotPolicy policy, uint64_t seed) : policy_(policy), random_(seed) {}

void BotPlayer::Poll(double now, std::vector<engine::PlatformEvent>& out) {
    // A clock that went back belongs to a new world (the runtime was reset): whatever was
    // under way went with the old one.
    if (now + 1e-9 < lastPoll_) {
        // The totals and the random generator carry on across the reset; only the state of the
        // current drag and its waits is dropped.
        input_ = engine::ScriptedInput{};
        chain_.clear();
        dragging_ = false;
        awaitingOutcome_ = false;
        waitFrames_ = 0;
        refused_.clear();
    }
    lastPoll_ = now;
    if (dragging_) {
        ContinueDrag(now);
    } else {
        // Must come before a new search: Choose reads the refused list this settles, and StartDrag
        // overwrites the move count it compares with.
        if (awaitingOutcome_) CheckOutcome();
        // A wait of 6 set in one Poll uses up the next six, so the field is looked at again on the
        // seventh.
        if (waitFrames_ > 0)
            --waitFrames_;
        else if (LevelManager* level = LevelReadyForMove())
            LookForMove(now, *level);
    }
    // Comes last so that a step scripted above at `now` goes out in this same call.
    input_.Poll(now, out);
}

// A missing selection manager rules a move out, while a missing touch blocker counts as not
// blocking.
LevelManager* BotPlayer::LevelReadyForMove() {
    LevelManager* level = LevelManager::THIS.get();
    if (!level || level->gameStatus() != GameState::Playing || level->chainInputBlocked) return nullptr;
    const auto* selection = level->GetComponent<SelectionManager>();
    if (!selection || selection->selecting()) return nullptr;
    if (const TouchBlocker* blocker = selection->touchBlocker.get(); blocker && blocker->blocked()) return nullptr;
    return level;
}

void BotPlayer::LookForMove(double now, LevelManager& level) {
    engine::Camera* camera = engine::Camera::main();
    Camera2DFollow* follow = camera ? camera->GetComponent<Camera2DFollow>() : nullptr;
    if (!follow) return;
    // The top bar shows the moves left.
    const bool lastMove = level.limitType == LIMIT::MOVES && level.Limit <= 1;
    Chain chain = Choose(BotField::Look(*follow, lastMove), now);
    if (chain.empty()) {
        waitFrames_ = kNoChainRetryFrames;
        return;
    }
    // The choice is made before the rest test, so a moving favourite is waited for rather than
    // swapped for a lesser chain that lies still.
    if (!AtRest(chain)) {
        waitFrames_ = kRetryFrames;
        return;
    }
    StartDrag(std::move(chain), now, level);
}

BotPlayer::Chain BotPlayer::Choose(const BotField& field, double now) {
    // Expired entries go first, so Refused needs no clock of its own.
    std::erase_if(refused_, [now](const RefusedDrag& drag) { return drag.retryAt <= now; });
    ChainSearch search(field.items());
    Chain best;
    ChainWorth bestWorth;
    uint64_t candidates = 0;
    search.ForEachPath(kSearchBudget, [&](ChainSearch::Path path) {
        if (Refused(path)) return;
        ++candidates;
        // With three candidates the first is taken for certain, then survives with chances 1/2 and
        // 2/3, which leaves it 1/3 like the others.
        if (policy_ == BotPolicy::Random) {
            // Reservoir sampling: the n-th candidate replaces the choice with chance 1/n, so
            // each is chosen alike.
            if (random_() % candidates == 0) best.assign(path.begin(), path.end());
            return;
        }
        const ChainWorth worth = field.Worth(path);
        // The first candidate is taken without comparison, so a field whose chains are all worth
        // nothing still yields a move.
        if (candidates == 1 || worth.BetterThan(bestWorth)) {
            bestWorth = worth;
            best.assign(path.begin(), path.end());
        }
    });
    ++searches_;
    searchSteps_ += search.stepsTaken();
    return best;
}

// Matches the same items in the same order; the same items dragged another way are a different
// drag and stay available.
bool BotPlayer::Refused(std::span<IColorableComponent* const> path) const {
    return std::any_of(refused_.begin(), refused_.end(), [path](const RefusedDrag& drag) {
        return std::equal(drag.chain.begin(), drag.chain.end(), path.begin(), path.end(),
                          [](const engine::Ref<IColorableComponent>& a, const IColorableComponent* b) {
                              return a.get() == b;
                          });
    });
}

// An item that has gone fails the test, and one without a body counts as still.
bool BotPlayer::AtRest(const Chain& chain) {
    return std::all_of(chain.begin(), chain.end(), [](const engine::Ref<IColorableComponent>& entry) {
        const IColorableComponent* item = entry.get();
        if (!item) return false;
        const auto* body = item->GetComponent<engine::Rigidbody2D>();
        return !body || body->velocity().magnitude() <= kDragSpeed;
    });
}

void BotPlayer::StartDrag(Chain chain, double now, const LevelManager& level) {
    // Every step of the last drag has been sent: a new script starts empty.
    input_ = engine::ScriptedInput{};
    // Set on each new script, since the assignment above discards the previous converter.
    input_.SetWorldToScreen(MainCameraWorldToScreen);
    chain_ = std::move(chain);
    dragging_ = true;
    nextStep_ = 0;
    limitBefore_ = level.Limit;
    ContinueDrag(now);
}

// Sends one step per call: a chain of three takes a press, two moves and a release, so four calls.
void BotPlayer::ContinueDrag(double now) {
    const IColorableComponent* item = nextStep_ < chain_.size() ? chain_[nextStep_].get() : nullptr;
    const bool gone = nextStep_ < chain_.size() && (!item || !item->gameObject()->activeInHierarchy());
    // Nothing has been pressed yet, so there is no release to send and no outcome to await.
    if (gone && nextStep_ == 0) {
        dragging_ = false;
        return;
    }
    if (gone || nextStep_ == chain_.size()) {
        // Released where the pointer is: on the last item, or short of one that left.
        input_.Release(now);
        // Counted as refused until the outcome shows the move (CheckOutcome).
        refused_.push_back({chain_, now + kRefusedRetrySeconds});
        dragging_ = false;
        awaitingOutcome_ = true;
        return;
    }
    if (nextStep_ == 0) {
        pressedAt_ = PositionOf(*item);
        input_.Press(now, pressedAt_, Space::World);
    } else {
        input_.Move(now, AimAt(nextStep_), Space::World);
    }
    ++nextStep_;
}

void BotPlayer::CheckOutcome() {
    awaitingOutcome_ = false;
    const LevelManager* level = LevelManager::THIS.get();
    if (level && level->Limit < limitBefore_) {
        ++chainsPlayed_;
        refused_.clear();
        return;
    }
    // The chain just released stays out of the choice for a while.
    ++chainsRefused_;
}

// For a radius of 0.5 the lead is 0.35 unless half the probe reach is less; an item 2 units from
// the press is then aimed at 1.65 units along that line.
engine::Vector2 BotPlayer::AimAt(size_t index) const {
    const IColorableComponent& item = *chain_[index];
    const engine::Vector2 centre = PositionOf(item);
    const engine::Vector2 fromPress = centre - pressedAt_;
    const float distance = fromPress.magnitude();
    const float lead = std::min(kFingerLead * BotField::RadiusOf(*item.gameObject()),
                                kMaxLeadOfProbe * SelectionManager::kProbeReach);
    // Also covers a centre right on the press point, where the division below would be by zero.
    if (distance <= lead) return centre;
    return centre - fromPress * (lead / distance);
}

}  // namespace game
