#pragma once
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace engine {

// The values of a program's command-line options ("--seeds 50"), read alike by every program
// of the project.

// `text`, whole, as a number of type T: nothing before it and nothing after it, so "12x", " 12"
// and "" are no numbers; whole types take no point, unsigned ones no sign.
template <typename T>
bool ParseOptionNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && stop == end;
}

// Moves `i` from an option in `args` onto its value, copied into `out`. A missing or empty
// value is refused, and so is a following option (a value starting with "--"): a forgotten
// value must not swallow the next option ("--data-dir --headless" would otherwise keep data in
// a folder named "--headless"). On refusal `error` names the option and `i` stays.
bool TakeOptionValue(const std::vector<std::string>& args, size_t& i, std::string& out, std::string& error);

}  // namespace engine
