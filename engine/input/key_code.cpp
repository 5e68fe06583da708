/*
 * Translates between key names and KeyCode values in both directions. Letters, digits and F1 to
 * F12 are computed from the numeric codes, and the remaining named keys come from one table that
 * both functions search from the top.
 */
#include "engine/input/key_code.h"

#include <cctype>
#include <string>

namespace engine {
namespace {

struct NamedKey {
    std::string_view name;
    KeyCode key;
};

// Order matters where a key has several names: KeyCodeName returns the first match, so Escape
// gives "escape", not "esc" or "back". Names must be lower case, because KeyCodeFromName lowers
// its input before comparing.
constexpr NamedKey kNamedKeys[] = {
    {"escape", KeyCode::Escape},         {"esc", KeyCode::Escape},
    {"back", KeyCode::Escape},           {"space", KeyCode::Space},
    {"return", KeyCode::Return},         {"enter", KeyCode::Return},
    {"backspace", KeyCode::Backspace},   {"tab", KeyCode::Tab},
    {"delete", KeyCode::Delete},         {"ctrl", KeyCode::LeftControl},
    {"leftctrl", KeyCode::LeftControl},  {"rightctrl", KeyCode::RightControl},
    {"shift", KeyCode::LeftShift},       {"leftshift", KeyCode::LeftShift},
    {"rightshift", KeyCode::RightShift}, {"alt", KeyCode::LeftAlt},
    {"leftalt", KeyCode::LeftAlt},       {"rightalt", KeyCode::RightAlt},
    {"up", KeyCode::UpArrow},            {"down", KeyCode::DownArrow},
    {"left", KeyCode::LeftArrow},        {"right", KeyCode::RightArrow},
    {"home", KeyCode::Home},             {"end", KeyCode::End},
    {"pageup", KeyCode::PageUp},         {"pagedown", KeyCode::PageDown},
    {"insert", KeyCode::Insert},         {"capslock", KeyCode::CapsLock},
    {"minus", KeyCode::Minus},           {"equals", KeyCode::Equals},
    {"comma", KeyCode::Comma},           {"period", KeyCode::Period},
    {"slash", KeyCode::Slash},
};

}  // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.size() == 1) {
        char c = lower[0];
        // The enum gives letters and digits their character codes, so "A" is lowered to 'a' and
        // cast straight to KeyCode::A.
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return static_cast<KeyCode>(c);
    }
    // Function keys are numbered consecutively from F1.
    if (lower.size() >= 2 && lower.size() <= 3 && lower[0] == 'f') {
        // "f12" makes n 1, then 12, and yields F1 + 11; "f0" and "f13" give nothing. This branch
        // returns without reaching the table, so a two or three letter name starting with f could
        // not be found there.
        int n = 0;
        for (size_t i = 1; i < lower.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(lower[i]))) return std::nullopt;
            n = n * 10 + (lower[i] - '0');
        }
        if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::F1) + n - 1);
        return std::nullopt;
    }
    for (const auto& k : kNamedKeys)
        if (k.name == lower) return k.key;
    return std::nullopt;
}

}  // namespace engine

namespace engine {

std::optional<std::string> KeyCodeName(KeyCode key) {
    const auto code = static_cast<int32_t>(key);
    if ((code >= 'a' && code <= 'z') || (code >= '0' && code <= '9')) return std::string(1, static_cast<char>(code));
    const auto f1 = static_cast<int32_t>(KeyCode::F1);
    // The reverse of the parsing above: F1 + 4 becomes "f5".
    if (code >= f1 && code < f1 + 12) {
        // Appended rather than "f" + to_string: gcc 12 at -O3 warns falsely (-Wrestrict) on that.
        std::string name = "f";
        name += std::to_string(code - f1 + 1);
        return name;
    }
    for (const auto& k : kNamedKeys)
        if (k.key == key) return std::string(k.name);
    return std::nullopt;
}

}  // namespace engine
