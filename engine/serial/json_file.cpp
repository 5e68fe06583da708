#include "engine/serial/json_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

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

// Builds the document like json::parse, but takes every failure through parse_error with its
// position: json::parse throws a number too large for a double (1e999) as a different
// exception that carries no position at all.
class ErrorCatcher {
public:
    explicit ErrorCatcher(nlohmann::json& out) : dom_(out, false) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(nlohmann::json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(nlohmann::json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(nlohmann::json::number_float_t v, const std::string& s) { return dom_.number_float(v, s); }
    bool string(std::string& v) { return dom_.string(v); }
    bool binary(nlohmann::json::binary_t& v) { return dom_.binary(v); }
    bool start_object(size_t n) { return dom_.start_object(n); }
    bool key(std::string& v) { return dom_.key(v); }
    bool end_object() { return dom_.end_object(); }
    bool start_array(size_t n) { return dom_.start_array(n); }
    bool end_array() { return dom_.end_array(); }
    bool parse_error(size_t at, const std::string&, const nlohmann::json::exception& ex) {
        failed = true;
        position = at;
        message = ex.what();
        return false;
    }

    bool failed = false;
    size_t position = 0;
    std::string message;

private:
    nlohmann::detail::json_sax_dom_parser<nlohmann::json> dom_;
};

}  // namespace

Result<nlohmann::json> ParseJsonText(std::string_view text, std::string_view file) {
    nlohmann::json out;
    ErrorCatcher handler(out);
    nlohmann::json::sax_parse(text.begin(), text.end(), &handler);
    if (!handler.failed) return out;

    // The position counts from 1 and points at the character the parser stopped on.
    const size_t stop = std::min(handler.position > 0 ? handler.position - 1 : 0, text.size());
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
                 fmt::format("malformed JSON at line {}, column {} (byte {}): {}", line, column, handler.position,
                             ParserDetail(handler.message))};
}

Result<nlohmann::json> ParseJsonFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Error{path, "", fmt::format("cannot open: {}", std::strerror(errno))};
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return Error{path, "", "cannot read the file"};
    return ParseJsonText(text.str(), path);
}

}  // namespace engine
