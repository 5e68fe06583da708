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
// greedy — the candidate with the most expected diamond progress, then the highest score,
//   reckoned from what the chain destroys (ChainOutcome), its specials included as the
//   selection previews them and a player reads them off the field:
//   * the chain's items; in a chain of six or more (TouchCounter::kOneLine) the last item
//     dragged is not destroyed but turns into a striped item, hitting only the obstacles
//     beside it;
//   * a striped item in the chain sweeps the lines its arrows show (Striped::GetDestroyItems:
//     the row, the column, both, or both and the diagonals) through the last item dragged,
//     where the finger lets go, so the same items dragged in another order sweep elsewhere;
//   * a multicolour item sweeps every item in view of the chain's colour;
//   * every destroyed item hits the gift boxes within the destroy-around radius of it
//     (IDestroyableComponent::kAroundRadius) and sets off the spiral bombs there, and a bomb
//     destroys what lies within its blast (SpiralBomb::GetDestroyItems) but multicolour items;
//   * what a line or a blast reaches is destroyed in turn: bombs on a line go off, a striped
//     item on a line or in a blast sweeps its lines through itself, a gift box on a line or
//     in a blast takes a hit.
//   Expected progress is counted in diamonds:
//   * A free diamond in view sinks, in the level's falling direction (Camera2DFollow::
//     direction: down, or up on a level played upwards), by about the height of each
//     destroyed item under it between it and its goal line, less for items off its centre
//     line. That distance over what is left to the goal line in view (or to the edge of the
//     view when the line is not in sight), at most 1, is its progress; reaching the line
//     collects it.
//   * A gift box in view takes its hits, up to the hits it shows it has left; those hits over
//     the hits left is its progress, and opening it releases its diamond.
//   * The striped item a chain of six or more leaves adds a quarter (ChainOutcome::
//     kLaterStripeShare) of the progress its lines would bring, swept through its own place
//     once this chain is gone: the row or the column, as likely, for six to eight items (the
//     counter shows which only once the drag has reached six), both for nine to eleven
//     (TouchCounter::kFourDirections), both and the diagonals for twelve or more
//     (TouchCounter::kEightDirections). Nothing when the top bar shows the move is the last.
//   Progress is compared in hundredths of a diamond; between equals, the score decides: the
//   chain's length times the sum of the scores of everything it destroys in view (what the
//   chain scores if it destroys only its own items), plus 100 (ChainWorth::kStripedItemWorth)
//   for a chain that leaves a striped item. Between equal scores, the first candidate found.
//   So the bot makes long chains where the stripe will reach a diamond, takes a multicolour
//   item into the colour with most items in view, and chains beside bombs.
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
