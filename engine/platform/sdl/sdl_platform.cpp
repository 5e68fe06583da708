#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>

#include "engine/core/log.h"
#include "engine/platform/platform.h"

namespace engine {
namespace {

Platform* g_current = nullptr;

double MonotonicSeconds() {
    using namespace std::chrono;
    static const auto start = steady_clock::now();
    return duration<double>(steady_clock::now() - start).count();
}

void ClearWith(SDL_Renderer* r, Color c) {
    SDL_SetRenderDrawColor(r, Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a));
    SDL_RenderClear(r);
}

int MouseButton(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return 3;
    }
}

// A real window with an accelerated (or software, where there is no GPU) renderer.
class SdlPlatform final : public Platform {
public:
    bool Open(const PlatformOptions& options, std::string& error) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("could not start the video system: ") + SDL_GetError();
            return false;
        }
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        // One press must never count twice: we read touches ourselves and mark the mouse
        // events SDL synthesises from them.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        int w = options.width, h = options.height;
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.h > 0) {
            // Scale the portrait window down to fit the screen, keeping its shape.
            float fit = std::min(1.0f, std::min(static_cast<float>(mode.h) * 0.9f / static_cast<float>(h),
                                                static_cast<float>(mode.w) * 0.9f / static_cast<float>(w)));
            w = static_cast<int>(static_cast<float>(w) * fit);
            h = static_cast<int>(static_cast<float>(h) * fit);
        }
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            error = std::string("could not open a window: ") + SDL_GetError();
            return false;
        }
        Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        renderer_ = SDL_CreateRenderer(window_, -1, flags);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            error = std::string("could not create a renderer: ") + SDL_GetError();
            return false;
        }
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SetCurrent(this);
        return true;
    }

    ~SdlPlatform() override {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        if (Current() == this) SetCurrent(nullptr);
    }

    void PollEvents(std::vector<PlatformEvent>& events) override {
        events.clear();
        SDL_Event e;
        while (SDL_PollEvent(&e)) Translate(e, events);
    }

    void Present() override { SDL_RenderPresent(renderer_); }

    int width() const override {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        return w;
    }
    int height() const override {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        return h;
    }
    bool headless() const override { return false; }
    void SetClearColor(Color c) override { clear_ = c; }
    void Clear() override { ClearWith(renderer_, clear_); }
    double Now() const override { return MonotonicSeconds(); }
    void* nativeRenderer() const override { return renderer_; }
    void StartTextInput() override { SDL_StartTextInput(); }
    void StopTextInput() override { SDL_StopTextInput(); }

    void ToggleFullscreen() override {
        bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }

private:
    // Window coordinates (points) to drawable pixels with y up.
    void ToPixels(int x, int y, float& outX, float& outY) const {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        float sx = static_cast<float>(width()) / static_cast<float>(std::max(1, ww));
        float sy = static_cast<float>(height()) / static_cast<float>(std::max(1, wh));
        outX = static_cast<float>(x) * sx;
        outY = static_cast<float>(height()) - static_cast<float>(y) * sy;
    }

    void Translate(const SDL_Event& e, std::vector<PlatformEvent>& out) {
        PlatformEvent pe;
        switch (e.type) {
            case SDL_QUIT: pe.type = PlatformEvent::Type::Quit; break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                pe.type = e.type == SDL_MOUSEBUTTONDOWN ? PlatformEvent::Type::MouseDown : PlatformEvent::Type::MouseUp;
                pe.button = MouseButton(e.button.button);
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
                pe.x = e.tfinger.x * static_cast<float>(width());
                pe.y = (1.0f - e.tfinger.y) * static_cast<float>(height());
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                pe.type = e.type == SDL_KEYDOWN ? PlatformEvent::Type::KeyDown : PlatformEvent::Type::KeyUp;
                pe.key = static_cast<int>(e.key.keysym.sym);
                pe.repeat = e.key.repeat != 0;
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
                    case SDL_WINDOWEVENT_SIZE_CHANGED: pe.type = PlatformEvent::Type::Resized; break;
                    default: return;
                }
                break;
            default: return;
        }
        out.push_back(std::move(pe));
    }

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    Color clear_{0.1f, 0.1f, 0.15f, 1.0f};
};

// No window: the same frame drawn by the software renderer onto a surface, a fixed clock.
class HeadlessPlatform final : public Platform {
public:
    bool Open(const PlatformOptions& options, std::string& error) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_RGBA32);
        if (!surface_) {
            error = std::string("could not create the headless surface: ") + SDL_GetError();
            return false;
        }
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) {
            error = std::string("could not create the software renderer: ") + SDL_GetError();
            return false;
        }
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SetCurrent(this);
        return true;
    }
    ~HeadlessPlatform() override {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        if (Current() == this) SetCurrent(nullptr);
    }
    void PollEvents(std::vector<PlatformEvent>& events) override { events.clear(); }
    void Present() override { SDL_RenderFlush(renderer_); }
    int width() const override { return surface_->w; }
    int height() const override { return surface_->h; }
    bool headless() const override { return true; }
    void SetClearColor(Color c) override { clear_ = c; }
    void Clear() override { ClearWith(renderer_, clear_); }
    double Now() const override { return MonotonicSeconds(); }
    void* nativeRenderer() const override { return renderer_; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    Color clear_{0.1f, 0.1f, 0.15f, 1.0f};
};

}  // namespace

Platform* Platform::Current() { return g_current; }
void Platform::SetCurrent(Platform* p) { g_current = p; }

std::unique_ptr<Platform> Platform::Create(const PlatformOptions& options, std::string& error) {
    if (options.headless) {
        auto p = std::make_unique<HeadlessPlatform>();
        if (!p->Open(options, error)) return nullptr;
        return p;
    }
    auto p = std::make_unique<SdlPlatform>();
    if (!p->Open(options, error)) return nullptr;
    return p;
}

}  // namespace engine
