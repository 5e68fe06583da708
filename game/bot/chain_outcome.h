#pragma once
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "game/bot/chain_worth.h"

namespace game {

class BotField;
class IColorableComponent;

// What one chain would destroy on the field a BotField shows, specials and all, and what that
// is worth (see bot_policy.h). The chain's items go first; a striped item among them sweeps its
// lines through the last item dragged (where the finger lets go, as the selection's preview
// shows), a multicolour item sweeps every item in view of the chain's colour, and every
// destroyed item hits the gift boxes and sets off the spiral bombs beside it. Whatever that
// destroys goes on in turn: a bomb's blast, a striped item on a line or in a blast (sweeping
// through itself). A chain of six or more leaves a striped item where its last item was, which
// is credited with a share of what its lines would destroy when it is set off later, unless
// the move is the level's last.
//
// One outcome serves every chain rated on a field: its tallies are kept between calls so that
// rating thousands of chains allocates nothing.
class ChainOutcome {
public:
    // The share of its lines' progress a striped item left behind is credited with now: it
    // takes another move to set it off, and the field will have moved on by then.
    static constexpr float kLaterStripeShare = 0.25f;

    ChainWorth Rate(const BotField& field, std::span<IColorableComponent* const> chain);

private:
    struct Tally {
        std::vector<char> destroyed;  // by item
        std::vector<char> fired;      // by bomb
        std::vector<float> sunk;      // by diamond
        std::vector<int> hits;        // by gift box
        bool swept = false;           // a multicolour sweep has gone off
        int scoreSum = 0;             // the scores of the items destroyed
    };

    void Reset(const BotField& field);
    // The last item of a long chain: it leaves the field for the striped item without a blast
    // of its own, hitting only the obstacles beside it.
    void Replace(size_t item);
    // Destroys `item` (once); a striped item's lines go through `centre`.
    void Destroy(size_t item, size_t centre);
    void HitAll(const std::vector<size_t>& items, const std::vector<size_t>& boxes, const std::vector<size_t>& bombs);
    void FireBomb(size_t bomb);
    void HitObstaclesBeside(size_t item);
    // Works through the items waiting to be destroyed.
    void Drain();
    float Progress() const;
    // The progress the striped item a chain of `length` leaves at `spot` is expected to add.
    float LaterStripeProgress(size_t spot, int length);

    const BotField* field_ = nullptr;
    int chainColor_ = 0;
    Tally tally_;
    Tally saved_;
    // Items to destroy, each with the item its lines (if striped) go through.
    std::vector<std::pair<size_t, size_t>> waiting_;
};

}  // namespace game
