#pragma once
#include <SDL2/SDL_keycode.h>

#include "engine/input/key_code.h"

namespace engine {

// The engine key for an SDL key code. KeyCode is numbered as SDL numbers its keys, so this is
// a plain conversion; the platform's tests hold the two numberings together.
constexpr KeyCode KeyCodeFromSdl(SDL_Keycode key) { return static_cast<KeyCode>(key); }

}  // namespace engine
