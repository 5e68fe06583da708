#pragma once
#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace game {

// Query strings ("a=1&b=2") from name/value dictionaries, for the requests the game sends.
class CollectionExtensions {
public:
    // The entries in key order as key=value, joined by "&"; keys and values are written as
    // they are. An empty dictionary gives an empty text.
    static std::string ToQueryString(const std::map<std::string, std::string>& dictionary);
    // The same with each value turned into text (a JSON string without its quotes, other
    // values as JSON, null as nothing) and URL-escaped: every byte but the unreserved
    // letters, digits and "-._~" becomes %XX. Keys are written as they are.
    static std::string ToQueryString(const std::map<std::string, nlohmann::json>& dictionary);
};

}  // namespace game
