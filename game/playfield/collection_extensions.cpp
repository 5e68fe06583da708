/*
 * Builds query strings by walking an ordered map once. Both overloads share Join and differ only
 * in the function that writes a value: one copies it, the other turns JSON into text and escapes
 * that.
 */
#include "game/playfield/collection_extensions.h"

namespace game {
namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Percent-encoding of everything outside the unreserved characters, byte by byte, so text of
// any encoding survives the trip through a query.
std::string EscapeDataString(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Plain char may be signed, so without the cast a byte of 0x80 or above could turn
        // negative and index outside kHex.
        const auto c = static_cast<unsigned char>(ch);
        if (IsUnreserved(c)) {
            out += ch;
        } else {
            out += '%';
            // High four bits first, then the low four: a space, 0x20, becomes %20.
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

std::string ValueText(const nlohmann::json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return {};
    // Numbers, booleans, arrays and objects go out as compact JSON, so true becomes the four
    // letters true.
    return value.dump();
}

template <typename Dictionary, typename WriteValue>
std::string Join(const Dictionary& dictionary, WriteValue writeValue) {
    std::string out;
    bool first = true;
    for (const auto& [key, value] : dictionary) {
        if (!first) out += '&';
        first = false;
        out += key;
        out += '=';
        out += writeValue(value);
    }
    return out;
}

}  // namespace

std::string CollectionExtensions::ToQueryString(const std::map<std::string, std::string>& dictionary) {
    return Join(dictionary, [](const std::string& value) { return value; });
}

std::string CollectionExtensions::ToQueryString(const std::map<std::string, nlohmann::json>& dictionary) {
    return Join(dictionary, [](const nlohmann::json& value) { return EscapeDataString(ValueText(value)); });
}

}  // namespace game
