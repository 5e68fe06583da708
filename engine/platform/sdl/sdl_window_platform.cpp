/*
 * Opens an SDL window with a renderer and turns SDL's events into engine events. Start brings up
 * video, window and renderer in that order; the destructor undoes them in reverse and copes with a
 * Start that stopped halfway. PollEvents drains SDL's queue through Translate, which uses ToPixels
 * to turn mouse positions from window units with y down into drawable pixels with y up.
 */
#include "engine/platform/sdl/sdl_window_platform.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/platform/sdl/sdl_key_code.h"

namespace engine {
namespace {

int MouseButton(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        // Side buttons and the like all share 3.
        default: return 3;
    }
}

}  // namespace

std::unique_ptr<SdlWindowPlatform> SdlWindowPlatform::Open(const PlatformOptions& options, std::string& error) {
    auto platform = std::unique_ptr<SdlWindowPlatform>(new SdlWindowPlatform());
    if (!platform->Start(options, error)) return nullptr;
    SetCurrent(platform.get());
    return platform;
}

bool SdlWindowPlatform::Start(const PlatformOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("could not start the video system: ") + SDL_GetError();
        return false;
    }
    // Set only after a successful init, so the destructor gives back a subsystem reference only if
    // one was taken.
    videoStarted_ = true;
    // SDL reads this hint when a texture is created, so it is set before there is a renderer to
    // make one; "1" is linear filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // One press must never count twice: we read touches ourselves and mark the mouse
    // events SDL synthesises from them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    // The opposite direction stays off, so a mouse click is not also reported as a finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    int w = options.width, h = options.height;
    SDL_DisplayMode mode;
    // On a 1920x1080 desktop, 720x1280 gives fit = min(1, 972/1280, 1728/720) = 0.759, a window of
    // about 546x972. If the desktop mode cannot be read, the requested size stands.
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.h > 0) {
        // Scale the portrait window down to fit the screen, keeping its shape.
        float fit = std::min(1.0f, std::min(static_cast<float>(mode.h) * 0.9f / static_cast<float>(h),
                                            static_cast<float>(mode.w) * 0.9f / static_cast<float>(w)));
        w = static_cast<int>(static_cast<float>(w) * fit);
        h = static_cast<int>(static_cast<float>(h) * fit);
    }
    // Allowing high DPI means the drawable can have more pixels than the window has units, which
    // is why width() and height() ask the renderer and ToPixels rescales.
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = std::string("could not open a window: ") + SDL_GetError();
        return false;
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* made = SDL_CreateRenderer(window_, -1, flags);
    // The software fallback does not ask for vsync, even when the options do.
    if (!made) made = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!made) {
        error = std::string("could not create a renderer: ") + SDL_GetError();
        return false;
    }
    UseRenderer(made);
    return true;
}

SdlWindowPlatform::~SdlWindowPlatform() {
    // The renderer depends on the window and the window on the video system, so the order matters.
    DestroyRenderer();
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlWindowPlatform::PollEvents(std::vector<PlatformEvent>& events) {
    events.clear();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e, events);
}

void SdlWindowPlatform::Present() { SDL_RenderPresent(renderer()); }

int SdlWindowPlatform::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer(), &w, &h);
    return w;
}

int SdlWindowPlatform::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer(), &w, &h);
    return h;
}

void SdlWindowPlatform::ToggleFullscreen() {
    // The desktop flag contains the plain fullscreen bit, so either kind of full screen counts and
    // toggles back to a window.
    bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindowPlatform::StartTextInput() { SDL_StartTextInput(); }

void SdlWindowPlatform::StopTextInput() { SDL_StopTextInput(); }

void SdlWindowPlatform::ToPixels(int x, int y, float& outX, float& outY) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    float sx = static_cast<float>(width()) / static_cast<float>(std::max(1, ww));
    float sy = static_cast<float>(height()) / static_cast<float>(std::max(1, wh));
    outX = static_cast<float>(x) * sx;
    // In a 360x640 window with a 720x1280 drawable both scales are 2, so a click at (90, 160)
    // becomes (180, 1280 - 320) = (180, 960).
    outY = static_cast<float>(height()) - static_cast<float>(y) * sy;
}

void SdlWindowPlatform::Translate(const SDL_Event& e, std::vector<PlatformEvent>& out) {
    PlatformEvent pe;
    switch (e.type) {
        case SDL_QUIT: pe.type = PlatformEvent::Type::Quit; break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            pe.type = e.type == SDL_MOUSEBUTTONDOWN ? PlatformEvent::Type::MouseDown : PlatformEvent::Type::MouseUp;
            pe.button = MouseButton(e.button.button);
            // Such a press also arrives as a finger event; the flag lets a reader drop one of the
            // two.
            pe.fromTouch = e.button.which == SDL_TOUCH_MOUSEID;
            ToPixels(e.button.x, e.button.y, pe.x, pe.y);
            break;
        case SDL_MOUSEMOTION:
            pe.type = PlatformEvent::Type::MouseMove;
            pe.fromTouch = e.motion.which == SDL_TOUCH_MOUSEID;
            ToPixels(e.motion.x, e.motion.y, pe.x, pe.y);
            break;
        case SDL_MOUSEWHEEL:
            pe.type = PlatformEvent::Type::MouseWheel;
            // Scroll amounts, not a position, so they skip ToPixels.
            pe.x = e.wheel.preciseX;
            pe.y = e.wheel.preciseY;
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            pe.type = e.type == SDL_FINGERDOWN ? PlatformEvent::Type::TouchDown
                      : e.type == SDL_FINGERUP ? PlatformEvent::Type::TouchUp
                                               : PlatformEvent::Type::TouchMove;
            pe.fingerId = static_cast<int64_t>(e.tfinger.fingerId);
            // SDL reports fingers as fractions of the window from 0 to 1, so they scale straight
            // to drawable pixels: 0.25 down a drawable 1280 high gives y = 960.
            pe.x = e.tfinger.x * static_cast<float>(width());
            pe.y = (1.0f - e.tfinger.y) * static_cast<float>(height());
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            pe.type = e.type == SDL_KEYDOWN ? PlatformEvent::Type::KeyDown : PlatformEvent::Type::KeyUp;
            pe.key = static_cast<int>(KeyCodeFromSdl(e.key.keysym.sym));
            pe.repeat = e.key.repeat != 0;
            // F11 is acted on here and still passed on as a key event. Ignoring repeats keeps a
            // held key from flipping the mode back and forth.
            if (pe.type == PlatformEvent::Type::KeyDown && e.key.keysym.sym == SDLK_F11 && !pe.repeat) ToggleFullscreen();
            break;
        case SDL_TEXTINPUT:
            pe.type = PlatformEvent::Type::TextInput;
            pe.text = e.text.text;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: pe.type = PlatformEvent::Type::FocusGained; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: pe.type = PlatformEvent::Type::FocusLost; break;
                case SDL_WINDOWEVENT_MINIMIZED: pe.type = PlatformEvent::Type::Minimized; break;
                case SDL_WINDOWEVENT_RESTORED: pe.type = PlatformEvent::Type::Restored; break;
                // SDL sends this for size changes made by the program too, such as going full
                // screen, where SDL_WINDOWEVENT_RESIZED covers only outside ones.
                case SDL_WINDOWEVENT_SIZE_CHANGED: pe.type = PlatformEvent::Type::Resized; break;
                // Has to return, not break: pe still has its default type, so reaching push_back
                // would report a Quit. The outer default returns for the same reason.
                default: return;
            }
            break;
        default: return;
    }
    out.push_back(std::move(pe));
}

}  // namespace engine
