#pragma once
#include <string>

namespace bench_support {

// Levels kept for the benchmarks alone, in a content root of their own (bench/support/levels)
// that HeadlessGame adds after the shipped content: the game loads them as it loads any level,
// by number, through its level scene loader. Their numbers start at kFirstBenchLevel, far
// from the shipped ones.
inline constexpr int kFirstBenchLevel = 900;

// About 300 items in play: level 12's outline carried on 32 units further down, packed with
// items as level 12 is and topped up by a generator every 8 units
// (bench/support/levels/make_tall_level.py writes it).
inline constexpr int kTallLevel = 900;

// The content root of the benchmark levels.
std::string BenchLevelsRoot();

inline bool IsBenchLevel(int number) { return number >= kFirstBenchLevel; }

}  // namespace bench_support
