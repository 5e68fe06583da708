#pragma once
#include <string>
#include <vector>

namespace app {

// Where content is read from, in search order: --content-dir if given; else the authored
// content/ and the generated content of this build, found beside the binary or where the
// build put them.
std::vector<std::string> ContentRoots(const std::string& overrideDir, const std::string& executable);

}  // namespace app
