#include "engine/json/json_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "engine/json/json_dom_builder.h"

namespace engine {

namespace {

// nlohmann's message starts with its own id and position ("[json.exception.parse_error.101]
// parse error at line 1, column 5: ..."); we keep only what follows, and give the position
// ourselves so it is there even when the library's wording changes.
std::string ParserDetail(const std::string& what) {
    const auto column = what.find("column ");
    if (column != std::string::npos) {
        const auto colon = what.find(": ", column);
        if (colon != std::string::npos) return what.substr(colon + 2);
    }
    const auto bracket = what.find("] ");
    return bracket == std::string::npos ? what : what.substr(bracket + 2);
}

}  // namespace

Result<nlohmann::json> ParseJsonText(std::string_view text, std::string_view file) {
    nlohmann::json out;
    JsonDomBuilder builder(out);
    nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    if (!builder.failed()) return out;

    // The position counts from 1 and points at the character the parser stopped on.
    const size_t position = builder.errorPosition();
    const size_t stop = std::min(position > 0 ? position - 1 : 0, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < stop; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return Error{std::string(file), "",
                 fmt::format("malformed JSON at line {}, column {} (byte {}): {}", line, column, position,
                             ParserDetail(builder.errorMessage()))};
}

}  // namespace engine
