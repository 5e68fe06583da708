#include "engine/input/key_code.h"

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

using engine::KeyCode;

namespace {

// The platform layer passes the window system's key codes through as they are, so every
// named key must carry exactly its number there.
TEST(KeyCodes, MatchTheWindowSystemsNumbers) {
    struct Case {
        KeyCode ours;
        SDL_Keycode theirs;
    };
    const Case cases[] = {
        {KeyCode::Backspace, SDLK_BACKSPACE}, {KeyCode::Tab, SDLK_TAB},
        {KeyCode::Return, SDLK_RETURN},       {KeyCode::Escape, SDLK_ESCAPE},
        {KeyCode::Space, SDLK_SPACE},         {KeyCode::Quote, SDLK_QUOTE},
        {KeyCode::Comma, SDLK_COMMA},         {KeyCode::Minus, SDLK_MINUS},
        {KeyCode::Period, SDLK_PERIOD},       {KeyCode::Slash, SDLK_SLASH},
        {KeyCode::Alpha0, SDLK_0},            {KeyCode::Alpha9, SDLK_9},
        {KeyCode::Semicolon, SDLK_SEMICOLON}, {KeyCode::Equals, SDLK_EQUALS},
        {KeyCode::LeftBracket, SDLK_LEFTBRACKET}, {KeyCode::Backslash, SDLK_BACKSLASH},
        {KeyCode::RightBracket, SDLK_RIGHTBRACKET}, {KeyCode::BackQuote, SDLK_BACKQUOTE},
        {KeyCode::A, SDLK_a},                 {KeyCode::M, SDLK_m},
        {KeyCode::Z, SDLK_z},                 {KeyCode::Delete, SDLK_DELETE},
        {KeyCode::CapsLock, SDLK_CAPSLOCK},   {KeyCode::F1, SDLK_F1},
        {KeyCode::F12, SDLK_F12},             {KeyCode::Insert, SDLK_INSERT},
        {KeyCode::Home, SDLK_HOME},           {KeyCode::PageUp, SDLK_PAGEUP},
        {KeyCode::End, SDLK_END},             {KeyCode::PageDown, SDLK_PAGEDOWN},
        {KeyCode::RightArrow, SDLK_RIGHT},    {KeyCode::LeftArrow, SDLK_LEFT},
        {KeyCode::DownArrow, SDLK_DOWN},      {KeyCode::UpArrow, SDLK_UP},
        {KeyCode::KeypadEnter, SDLK_KP_ENTER}, {KeyCode::LeftControl, SDLK_LCTRL},
        {KeyCode::LeftShift, SDLK_LSHIFT},    {KeyCode::LeftAlt, SDLK_LALT},
        {KeyCode::LeftCommand, SDLK_LGUI},    {KeyCode::RightControl, SDLK_RCTRL},
        {KeyCode::RightShift, SDLK_RSHIFT},   {KeyCode::RightAlt, SDLK_RALT},
        {KeyCode::RightCommand, SDLK_RGUI},   {KeyCode::AppBack, SDLK_AC_BACK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theirs);
        EXPECT_EQ(static_cast<int32_t>(c.ours), static_cast<int32_t>(c.theirs));
    }
}

TEST(KeyCodes, NamesUsedInScriptsFindTheirKeys) {
    struct Case {
        const char* name;
        std::optional<KeyCode> key;
    };
    const Case cases[] = {
        {"escape", KeyCode::Escape}, {"Space", KeyCode::Space},      {"a", KeyCode::A},
        {"Z", KeyCode::Z},           {"7", KeyCode::Alpha7},         {"ctrl", KeyCode::LeftControl},
        {"f1", KeyCode::F1},         {"F12", KeyCode::F12},          {"enter", KeyCode::Return},
        {"f13", std::nullopt},       {"f1x", std::nullopt},          {"f", KeyCode::F},
        {"", std::nullopt},          {"hyperdrive", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::KeyCodeFromName(c.name), c.key);
    }
}

}  // namespace
