/*
 * Shares renderer handling, clock and clear colour between the SDL platforms, and picks which one
 * Create opens. A derived class hands its renderer to UseRenderer and calls DestroyRenderer in its
 * own destructor, since the base destructor only clears the current pointer.
 */
#include "engine/platform/sdl/sdl_platform.h"

#include <SDL2/SDL.h>

#include <chrono>

#include "engine/platform/sdl/sdl_headless_platform.h"
#include "engine/platform/sdl/sdl_window_platform.h"
#include "engine/render/sdl/sdl_render_backend.h"

namespace engine {

SdlPlatform::~SdlPlatform() {
    // Another platform may have become current since; its registration stays.
    if (Current() == this) SetCurrent(nullptr);
}

void SdlPlatform::Clear() {
    SDL_SetRenderDrawColor(renderer_, Color::ToByte(clear_.r), Color::ToByte(clear_.g), Color::ToByte(clear_.b),
                           Color::ToByte(clear_.a));
    SDL_RenderClear(renderer_);
}

double SdlPlatform::Now() const {
    using namespace std::chrono;
    // Set on the first call, so time counts from then and not from program start.
    static const auto start = steady_clock::now();
    return duration<double>(steady_clock::now() - start).count();
}

std::unique_ptr<RenderBackend> SdlPlatform::CreateRenderBackend() { return CreateSdlRenderBackend(renderer_); }

void SdlPlatform::UseRenderer(SDL_Renderer* renderer) {
    renderer_ = renderer;
    if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlPlatform::DestroyRenderer() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    // Nulled so that a second call does nothing.
    renderer_ = nullptr;
}

// Both platforms this build has draw with SDL.
std::unique_ptr<Platform> Platform::Create(const PlatformOptions& options, std::string& error) {
    if (options.headless) return SdlHeadlessPlatform::Open(options, error);
    return SdlWindowPlatform::Open(options, error);
}

}  // namespace engine
