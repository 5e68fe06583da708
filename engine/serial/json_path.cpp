/*
 * Writes the segments as a JSON pointer, escaping in one pass: keys "a/b" and "c~d" give
 * "/a~1b/c~0d".
 */
#include "engine/serial/json_path.h"

namespace engine {

std::string JsonPath::ToString() const {
    std::string out;
    for (const auto& segment : segments_) {
        out += '/';
        for (char c : segment) {
            if (c == '~')
                out += "~0";
            else if (c == '/')
                out += "~1";
            else
                out += c;
        }
    }
    return out;
}

}  // namespace engine
