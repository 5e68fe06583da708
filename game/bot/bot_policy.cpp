/*
 * Converts between policies and their names, and stops the build when a constant quoted in the
 * policy description changes without it.
 */
#include "game/bot/bot_policy.h"

#include "game/bot/bot_player.h"
#include "game/bot/chain_outcome.h"
#include "game/bot/chain_worth.h"
#include "game/specials/touch_counter.h"

namespace game {

// The policy text in bot_policy.h gives these numbers; it must change with them.
static_assert(ChainWorth::kStripedItemWorth == 100);
static_assert(TouchCounter::kOneLine == 6);
static_assert(TouchCounter::kFourDirections == 9);
static_assert(TouchCounter::kEightDirections == 12);
static_assert(ChainOutcome::kLaterStripeShare == 0.25f);
static_assert(BotPlayer::kDragSpeed == 0.3f);

// The match is exact, so "Greedy" or an empty name gives nothing and the caller must handle that.
std::optional<BotPolicy> ParseBotPolicy(std::string_view name) {
    if (name == "greedy") return BotPolicy::Greedy;
    if (name == "random") return BotPolicy::Random;
    return std::nullopt;
}

std::string_view BotPolicyName(BotPolicy policy) {
    switch (policy) {
        case BotPolicy::Greedy: return "greedy";
        case BotPolicy::Random: return "random";
    }
    // Reached only by a value outside the enumerators.
    return "greedy";
}

}  // namespace game
