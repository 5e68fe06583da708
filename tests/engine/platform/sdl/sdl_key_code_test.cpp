/*
 * Runs a table of SDL key codes through KeyCodeFromSdl and compares each result with the engine
 * key in the same row. The conversion is a plain function of the code, so no window or SDL
 * start-up is needed.
 */
#include "engine/platform/sdl/sdl_key_code.h"

#include <gtest/gtest.h>

using engine::KeyCode;

namespace {

// The window platform hands SDL's key codes over through this conversion, so every named key
// must come out of it as itself.
TEST(SdlKeyCodes, EveryNamedKeyComesThroughAsItself) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode ours;
    };
    // SDL gives printable keys their character value, but keys such as arrows and modifiers a
    // number built from the scancode with a high bit set, so both kinds need rows. Runs are
    // sampled at their ends, 0 and 9, F1 and F12, a and z with m between, where a shifted range
    // would show.
    const Case cases[] = {
        {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_TAB, KeyCode::Tab},
        {SDLK_RETURN, KeyCode::Return},       {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_SPACE, KeyCode::Space},         {SDLK_QUOTE, KeyCode::Quote},
        {SDLK_COMMA, KeyCode::Comma},         {SDLK_MINUS, KeyCode::Minus},
        {SDLK_PERIOD, KeyCode::Period},       {SDLK_SLASH, KeyCode::Slash},
        {SDLK_0, KeyCode::Alpha0},            {SDLK_9, KeyCode::Alpha9},
        {SDLK_SEMICOLON, KeyCode::Semicolon}, {SDLK_EQUALS, KeyCode::Equals},
        {SDLK_LEFTBRACKET, KeyCode::LeftBracket}, {SDLK_BACKSLASH, KeyCode::Backslash},
        {SDLK_RIGHTBRACKET, KeyCode::RightBracket}, {SDLK_BACKQUOTE, KeyCode::BackQuote},
        {SDLK_a, KeyCode::A},                 {SDLK_m, KeyCode::M},
        {SDLK_z, KeyCode::Z},                 {SDLK_DELETE, KeyCode::Delete},
        {SDLK_CAPSLOCK, KeyCode::CapsLock},   {SDLK_F1, KeyCode::F1},
        {SDLK_F12, KeyCode::F12},             {SDLK_INSERT, KeyCode::Insert},
        {SDLK_HOME, KeyCode::Home},           {SDLK_PAGEUP, KeyCode::PageUp},
        {SDLK_END, KeyCode::End},             {SDLK_PAGEDOWN, KeyCode::PageDown},
        {SDLK_RIGHT, KeyCode::RightArrow},    {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_DOWN, KeyCode::DownArrow},      {SDLK_UP, KeyCode::UpArrow},
        {SDLK_KP_ENTER, KeyCode::KeypadEnter}, {SDLK_LCTRL, KeyCode::LeftControl},
        {SDLK_LSHIFT, KeyCode::LeftShift},    {SDLK_LALT, KeyCode::LeftAlt},
        {SDLK_LGUI, KeyCode::LeftCommand},    {SDLK_RCTRL, KeyCode::RightControl},
        {SDLK_RSHIFT, KeyCode::RightShift},   {SDLK_RALT, KeyCode::RightAlt},
        {SDLK_RGUI, KeyCode::RightCommand},   {SDLK_AC_BACK, KeyCode::AppBack},
    };
    for (const Case& c : cases) {
        // The rows carry no name, so a failure is told apart by the numeric code: SDLK_a, for
        // example, is reported as 97.
        SCOPED_TRACE(c.sdl);
        EXPECT_EQ(engine::KeyCodeFromSdl(c.sdl), c.ours);
    }
}

}  // namespace
