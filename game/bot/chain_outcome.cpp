#include "game/bot/chain_outcome.h"

#include <algorithm>

#include "game/bot/bot_field.h"
#include "game/items/i_colorable_component.h"
#include "game/specials/touch_counter.h"

namespace game {

ChainWorth ChainOutcome::Rate(const BotField& field, std::span<IColorableComponent* const> chain) {
    ChainWorth worth;
    if (chain.empty()) return worth;
    field_ = &field;
    Reset(field);
    const int length = static_cast<int>(chain.size());
    const bool leavesStripe = length >= TouchCounter::kOneLine;
    const size_t last = field.IndexOf(chain.back());
    chainColor_ = chain.front()->color;
    // The striped item takes the last item's place as the chain's resolution begins.
    if (leavesStripe && last < field.items().size()) Replace(last);
    for (IColorableComponent* item : chain)
        if (const size_t i = field.IndexOf(item); i < field.items().size()) waiting_.emplace_back(i, last);
    Drain();
    worth.diamonds = Progress();
    worth.score = length * tally_.scoreSum + (leavesStripe ? ChainWorth::kStripedItemWorth : 0);
    if (leavesStripe && last < field.items().size() && !field.lastMove())
        worth.diamonds += kLaterStripeShare * LaterStripeProgress(last, length);
    field_ = nullptr;
    return worth;
}

void ChainOutcome::Reset(const BotField& field) {
    tally_.destroyed.assign(field.items().size(), 0);
    tally_.fired.assign(field.bombs().size(), 0);
    tally_.sunk.assign(field.diamonds().size(), 0.0f);
    tally_.hits.assign(field.boxes().size(), 0);
    tally_.swept = false;
    tally_.scoreSum = 0;
    waiting_.clear();
}

void ChainOutcome::Replace(size_t item) {
    tally_.destroyed[item] = 1;
    tally_.scoreSum += field_->ScoreOf(item);
    HitObstaclesBeside(item);
}

void ChainOutcome::Drain() {
    // Items join at the back as blasts reach them; indices stay valid as the list grows.
    for (size_t k = 0; k < waiting_.size(); ++k) Destroy(waiting_[k].first, waiting_[k].second);
    waiting_.clear();
}

void ChainOutcome::Destroy(size_t item, size_t centre) {
    if (tally_.destroyed[item]) return;
    tally_.destroyed[item] = 1;
    tally_.scoreSum += field_->ScoreOf(item);
    for (size_t d = 0; d < tally_.sunk.size(); ++d) tally_.sunk[d] += field_->Sink(d, item);
    HitObstaclesBeside(item);
    if (field_->IsStriped(item)) {
        const BotField::Reach& lines = field_->StripeReach(item, centre);
        HitAll(lines.items, lines.boxes, lines.bombs);
    }
    // A multicolour item, however it is hit, sweeps the colour the player chained last.
    if (field_->IsMulticolor(item) && !tally_.swept) {
        tally_.swept = true;
        for (size_t i = 0; i < tally_.destroyed.size(); ++i)
            if (field_->ColorOf(i) == chainColor_ && !tally_.destroyed[i]) waiting_.emplace_back(i, i);
    }
}

void ChainOutcome::HitObstaclesBeside(size_t item) {
    for (size_t box : field_->BoxesBeside(item)) ++tally_.hits[box];
    for (size_t bomb : field_->BombsBeside(item)) FireBomb(bomb);
}

void ChainOutcome::HitAll(const std::vector<size_t>& items, const std::vector<size_t>& boxes,
                         const std::vector<size_t>& bombs) {
    // What a blast or a line reaches is hit where it lies: a striped item among it sweeps
    // through itself.
    for (size_t item : items) waiting_.emplace_back(item, item);
    for (size_t box : boxes) ++tally_.hits[box];
    for (size_t bomb : bombs) FireBomb(bomb);
}

void ChainOutcome::FireBomb(size_t bomb) {
    if (tally_.fired[bomb]) return;
    tally_.fired[bomb] = 1;
    const BotField::Reach& blast = field_->Blast(bomb);
    HitAll(blast.items, blast.boxes, blast.bombs);
}

float ChainOutcome::Progress() const {
    float progress = 0.0f;
    const auto& diamonds = field_->diamonds();
    for (size_t d = 0; d < diamonds.size(); ++d) progress += std::min(tally_.sunk[d], diamonds[d].gap) / diamonds[d].gap;
    const auto& boxes = field_->boxes();
    for (size_t b = 0; b < boxes.size(); ++b)
        progress += static_cast<float>(std::min(tally_.hits[b], boxes[b].hitsLeft)) / static_cast<float>(boxes[b].hitsLeft);
    return progress;
}

float ChainOutcome::LaterStripeProgress(size_t spot, int length) {
    using Line = BotField::Line;
    // The lines each possible striped item sweeps. A one-line item takes the row or the
    // column, as likely, which the counter shows only once the drag has reached six items.
    static const std::vector<std::vector<Line>> kOneLine{{Line::Row}, {Line::Column}};
    static const std::vector<std::vector<Line>> kFour{{Line::Row, Line::Column}};
    static const std::vector<std::vector<Line>> kEight{
        {Line::Row, Line::Column, Line::LeftDiagonal, Line::RightDiagonal}};
    const auto& choices = length >= TouchCounter::kEightDirections  ? kEight
                          : length >= TouchCounter::kFourDirections ? kFour
                                                                    : kOneLine;
    const float before = Progress();
    saved_ = tally_;
    float added = 0.0f;
    for (const std::vector<Line>& lines : choices) {
        tally_ = saved_;
        // The striped item goes with its lines.
        for (size_t d = 0; d < tally_.sunk.size(); ++d) tally_.sunk[d] += field_->Sink(d, spot);
        HitObstaclesBeside(spot);
        for (Line line : lines) {
            const BotField::Reach& reach = field_->LineReach(line, spot);
            HitAll(reach.items, reach.boxes, reach.bombs);
        }
        Drain();
        added += Progress() - before;
    }
    tally_ = saved_;
    return added / static_cast<float>(choices.size());
}

}  // namespace game
