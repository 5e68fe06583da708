#pragma once
#include <string>

namespace bench_engine_frame {

// The per-core data caches of the machine the figures come from, as one line:
// "cache L1d 48 KiB, L2 1024 KiB per core". How much of the frame loop's working set stays in
// them decides much of its figure, so the line is printed beside it. Sizes come from sysconf
// or, where the C library does not know them, from /sys/devices/system/cpu/cpu0/cache.
std::string CacheSizesLine();

}  // namespace bench_engine_frame
