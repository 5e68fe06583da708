#pragma once
#include <optional>
#include <string_view>

namespace game {

// How the playtesting bot picks its next chain. It plays like a person who looks at the
// screen: it sees the items in view with their colours, positions and contacts, the
// obstacles in view, and the top bar's moves and goals; never the generators, the random
// state or anything off screen. Its candidates are the drag paths of the hint's chain search
// (ChainSearch over the camera follower's visible items), found within a step budget.
//
// greedy — the candidate with the most expected diamond progress, then the highest score.
//   Expected progress is counted in diamonds:
//   * A free diamond in view sinks, in the level's falling direction (Camera2DFollow::
//     direction: down, or up on a level played upwards), by about the height of each chain
//     item under it between it and its goal line, less for items off its centre line. That
//     distance over what is left to the goal line in view (or to the edge of the view when
//     the line is not in sight), at most 1, is its progress; reaching the line collects it.
//   * A gift box in view takes one hit for each chain item within the destroy-around radius
//     of it (IDestroyableComponent::kAroundRadius), up to the hits it shows it has left;
//     those hits over the hits left is its progress, and opening it releases its diamond.
//   Progress is compared in hundredths of a diamond; between equals, the score decides: the
//   chain's length times the sum of its items' scores, plus 100 (ChainWorth::
//   kStripedItemWorth) for a chain long enough to leave a striped item (six or more).
//   Between equal scores, the first candidate found.
// random — a candidate chosen uniformly at random by the bot's own generator, seeded by its
//   seed: the weak baseline. The game's generator is never drawn from, so the bot leaves the
//   game's random stream as a player would.
//
// Either way the bot drags only when the level is being played, input is not locked and the
// chosen chain's items have come to rest enough to drag (slower than 0.3 units a second,
// BotPlayer::kDragSpeed); items already hit and on their way out are no candidates. A drag
// the game refused (no move counted) is left out for 2 s (BotPlayer::kRefusedRetrySeconds)
// unless a move counts first, and with no chain on the field the bot waits (for the items
// falling in, or for the hints to regenerate the field).
enum class BotPolicy { Greedy, Random };

// "greedy" or "random"; nothing for any other name.
std::optional<BotPolicy> ParseBotPolicy(std::string_view name);
std::string_view BotPolicyName(BotPolicy policy);

}  // namespace game
