#pragma once
#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/vector2.h"
#include "engine/input/event_source.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/platform_event.h"
#include "game/bot/bot_policy.h"
#include "game/selection/chain_search.h"

namespace game {

class BotField;
class IColorableComponent;
class LevelManager;

// Plays the level in progress through engine::ScriptedInput (the scripted-input path), one
// chain at a time, as a player would. Add it as an input source:
//   engine::InputSystem::AddSource(&bot);  ...frames...;  engine::InputSystem::RemoveSource(&bot);
// Outside a level in state Playing, or while the field is not ready for a move, it sends nothing.
//
// How it picks a chain is its policy (bot_policy.h). A drag is one pointer event a frame,
// each added to its script at the time it is sent, the main camera turning world points into
// window pixels: a press on the first item, a move onto each next item, a release on the
// last. The pointer is the mouse, whose drag the selection probes along the line from the
// press, a little beyond the pointer: so on each next item the pointer stops short of the
// centre (still on the item), and the probe ends at that item instead of taking the next one
// in line before the pointer gets there.
//
// It counts a drag as played when the moves shown drop by one by the next frame; otherwise
// the game refused it. Like a player, it then tries the other chains it sees, and the refused
// one again a while later (kRefusedRetrySeconds): the field moves on, and a chain refused
// while an item was still creeping away may be taken once it has settled.
class BotPlayer final : public engine::EventSource {
public:
    // Items of the chosen chain must move slower than this (units per second) to be dragged.
    static constexpr float kDragSpeed = 0.3f;
    // Frames before the next look at the field when the chosen chain was still moving, and
    // when the field offered no chain at all (it changes only as items fall in).
    static constexpr int kRetryFrames = 6;
    static constexpr int kNoChainRetryFrames = 20;
    // How long a refused drag is left out of the bot's choice when no move counts meanwhile.
    static constexpr double kRefusedRetrySeconds = 2.0;
    // How far short of an item's centre the pointer stops: this many of the item's radii, and
    // at most this share of the selection's probe reach (SelectionManager::kProbeReach).
    static constexpr float kFingerLead = 0.7f;
    static constexpr float kMaxLeadOfProbe = 0.5f;
    static constexpr size_t kSearchBudget = ChainSearch::kDefaultBudget;

    BotPlayer(BotPolicy policy, uint64_t seed);

    void Poll(double now, std::vector<engine::PlatformEvent>& out) override;

    // Drags that the game counted as a move.
    int chainsPlayed() const { return chainsPlayed_; }
    // Drags that the game did not count.
    int chainsRefused() const { return chainsRefused_; }
    // The chain of the drag under way or, between drags, of the last one, in drag order, as
    // the bot chose it (the game may take an item more or less where the finger's probe
    // reaches further or a bridge is needed).
    const std::vector<engine::Ref<IColorableComponent>>& lastChain() const { return chain_; }
    // Chain searches made, and their extension steps in all (ChainSearch::stepsTaken).
    size_t searches() const { return searches_; }
    size_t searchSteps() const { return searchSteps_; }
    BotPolicy policy() const { return policy_; }

private:
    using Chain = std::vector<engine::Ref<IColorableComponent>>;

    // The level, when a chain may be dragged now.
    static LevelManager* LevelReadyForMove();
    void LookForMove(double now, LevelManager& level);
    Chain Choose(const BotField& field, double now);
    bool Refused(std::span<IColorableComponent* const> path) const;
    static bool AtRest(const Chain& chain);
    void StartDrag(Chain chain, double now, const LevelManager& level);
    void ContinueDrag(double now);
    void CheckOutcome();
    // Where the pointer goes for chain item `index`.
    engine::Vector2 AimAt(size_t index) const;

    BotPolicy policy_;
    std::mt19937_64 random_;
    engine::ScriptedInput input_;
    double lastPoll_ = 0;

    int chainsPlayed_ = 0;
    int chainsRefused_ = 0;
    size_t searches_ = 0;
    size_t searchSteps_ = 0;

    Chain chain_;            // the chain being dragged, or the last one dragged
    bool dragging_ = false;
    size_t nextStep_ = 0;    // 0 press, 1..n-1 moves, n release
    engine::Vector2 pressedAt_;
    bool awaitingOutcome_ = false;
    int limitBefore_ = 0;    // the moves left as the drag began
    int waitFrames_ = 0;
    // Drags refused since the last counted move, each left out of the choice until its time
    // (by the clock Poll is given) has come.
    struct RefusedDrag {
        Chain chain;
        double retryAt = 0;
    };
    std::vector<RefusedDrag> refused_;
};

}  // namespace game
