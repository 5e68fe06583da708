#pragma once
#include <string>
#include <string_view>

namespace engine::utf8 {

// Texts are stored as UTF-8; editing and layout work on code points. Malformed bytes decode
// as U+FFFD, one per bad byte, so a broken string still shows where it is broken.
std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view text);
void Append(std::string& out, char32_t codePoint);

}  // namespace engine::utf8
