/*
 * Reads a file's whole text, in binary mode so that no line endings are translated, and returns
 * what ParseJsonText makes of it, errors included.
 */
#include "engine/serial/json_file.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {

Result<nlohmann::json> ParseJsonFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{path, "", fmt::format("cannot open: {}", std::strerror(errno))};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return Error{path, "", "cannot read the file"};
    return ParseJsonText(text.str(), path);
}

}  // namespace engine
