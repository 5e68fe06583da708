#pragma once

namespace bench_support {

class HeadlessGame;

// The items in play ten seconds into play of level `level` loaded with `seed`, before any
// move (counted when the opening ends, for a level whose opening takes over a minute); -1
// when the level cannot be loaded.
int ItemsTenSecondsIntoPlay(HeadlessGame& game, int level, unsigned long long seed);

// The shipped level that holds the most items ten seconds into play (ItemsTenSecondsIntoPlay),
// printing each level's count; 0 when a level cannot be loaded. `items` is the count of the
// one chosen. The benchmarks' own levels (bench_levels.h) are not shipped.
int DensestShippedLevel(HeadlessGame& game, unsigned long long seed, int& items);

}  // namespace bench_support
