#include "game/bot/bot_policy.h"

namespace game {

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
    return "greedy";
}

}  // namespace game
