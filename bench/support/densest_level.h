#pragma once

namespace bench_support {

class HeadlessGame;

// The shipped level that holds the most items ten seconds into play, before any move (each
// level loaded with `seed` and its items counted then), printing each level's count; 0 when
// a level cannot be loaded. `items` is the count of the one chosen.
int DensestShippedLevel(HeadlessGame& game, unsigned long long seed, int& items);

}  // namespace bench_support
