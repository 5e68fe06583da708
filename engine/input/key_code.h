#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

namespace detail {
// Keys without a character carry their scancode with bit 30 set, as the window system numbers
// them; keeping the same numbers lets platform events pass key values through untouched.
constexpr int32_t ScancodeKey(int32_t scancode) { return scancode | (1 << 30); }
}  // namespace detail

// A keyboard key. The values are the window system's key codes, so the platform layer hands
// them over as plain ints and nothing outside engine/platform needs its headers.
enum class KeyCode : int32_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Quote = '\'',
    Comma = ',',
    Minus = '-',
    Period = '.',
    Slash = '/',
    Alpha0 = '0', Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Semicolon = ';',
    Equals = '=',
    LeftBracket = '[',
    Backslash = '\\',
    RightBracket = ']',
    BackQuote = '`',
    A = 'a', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Delete = 127,
    CapsLock = detail::ScancodeKey(57),
    F1 = detail::ScancodeKey(58), F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Insert = detail::ScancodeKey(73),
    Home = detail::ScancodeKey(74),
    PageUp = detail::ScancodeKey(75),
    End = detail::ScancodeKey(77),
    PageDown = detail::ScancodeKey(78),
    RightArrow = detail::ScancodeKey(79),
    LeftArrow = detail::ScancodeKey(80),
    DownArrow = detail::ScancodeKey(81),
    UpArrow = detail::ScancodeKey(82),
    KeypadEnter = detail::ScancodeKey(88),
    LeftControl = detail::ScancodeKey(224),
    LeftShift = detail::ScancodeKey(225),
    LeftAlt = detail::ScancodeKey(226),
    LeftCommand = detail::ScancodeKey(227),
    RightControl = detail::ScancodeKey(228),
    RightShift = detail::ScancodeKey(229),
    RightAlt = detail::ScancodeKey(230),
    RightCommand = detail::ScancodeKey(231),
    // A phone's back button. Input reports it as Escape, which is what game code listens to.
    AppBack = detail::ScancodeKey(270),
};

// The key named in scripts and settings: "escape", "space", "a", "7", "ctrl" (left control),
// "rightctrl", "shift", "alt", "return" or "enter", "backspace", "tab", "up", "f5"...
// Case does not matter. Unknown names give nothing.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);
// The name KeyCodeFromName reads back as `key` (its first name where it has several); nothing
// for a key scripts cannot name.
std::optional<std::string> KeyCodeName(KeyCode key);

}  // namespace engine
