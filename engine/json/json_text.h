#pragma once
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/result.h"

namespace engine {

// Parses JSON text; malformed text is an error naming the file, the line and column, and
// what the parser expected there: "malformed JSON at line 3, column 12 (byte 40): <reason>".
Result<nlohmann::json> ParseJsonText(std::string_view text, std::string_view file);

}  // namespace engine
