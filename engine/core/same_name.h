#pragma once
#include <string_view>

namespace engine {

// Whether two names are the same letters, upper and lower case alike ("pingpong" is
// "PingPong"). Content names enum-like values this way; only ASCII letters fold.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace engine
