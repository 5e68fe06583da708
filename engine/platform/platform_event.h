#pragma once
#include <cstdint>
#include <string>

namespace engine {

// What the window system reported, in engine terms (SDL stays inside engine/platform/sdl).
// Positions are window pixels with y pointing up, as the engine's screen space is.
struct PlatformEvent {
    enum class Type : uint8_t {
        Quit,
        MouseDown,
        MouseUp,
        MouseMove,
        MouseWheel,
        TouchDown,
        TouchUp,
        TouchMove,
        KeyDown,
        KeyUp,
        TextInput,
        FocusGained,
        FocusLost,
        Minimized,
        Restored,
        Resized,
    };
    Type type = Type::Quit;
    float x = 0;
    float y = 0;
    int button = 0;           // mouse: 0 left, 1 right, 2 middle
    int64_t fingerId = 0;     // touch
    int key = 0;              // engine KeyCode value
    bool repeat = false;      // key auto-repeat
    bool fromTouch = false;   // a mouse event the system synthesised from a touch
    std::string text;         // TextInput
};

}  // namespace engine
