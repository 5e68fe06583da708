/*
 * Returns the benchmark levels' folder, a path fixed at compile time.
 */
#include "bench/support/bench_levels.h"

namespace bench_support {

std::string BenchLevelsRoot() { return CHAINFALL_BENCH_LEVELS_DIR; }

}  // namespace bench_support
