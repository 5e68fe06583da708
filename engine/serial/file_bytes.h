#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace engine {

// A whole file's bytes, read in one go (images, sounds and fonts load through this at
// start-up, megabytes of them). A file that cannot be opened or read whole is an error.
Result<std::vector<uint8_t>> ReadFileBytes(const std::string& path);

}  // namespace engine
