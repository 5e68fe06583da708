/*
 * Ranks chains by progress rounded to whole hundredths: 0.333 and 0.334 both give 33, so the
 * higher score decides between them.
 */
#include "game/bot/chain_worth.h"

#include "engine/core/mathf.h"

namespace game {

int ChainWorth::ProgressKey() const { return engine::Mathf::RoundToInt(diamonds * 100.0f); }

bool ChainWorth::BetterThan(const ChainWorth& other) const {
    const int progress = ProgressKey();
    const int otherProgress = other.ProgressKey();
    if (progress != otherProgress) return progress > otherProgress;
    return score > other.score;
}

}  // namespace game
