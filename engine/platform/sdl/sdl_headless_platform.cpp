/*
 * Draws frames in memory: Open builds a surface, then a software renderer that targets it, and
 * makes the platform current only once both exist.
 */
#include "engine/platform/sdl/sdl_headless_platform.h"

#include <SDL2/SDL.h>

namespace engine {

std::unique_ptr<SdlHeadlessPlatform> SdlHeadlessPlatform::Open(const PlatformOptions& options, std::string& error) {
    auto platform = std::unique_ptr<SdlHeadlessPlatform>(new SdlHeadlessPlatform());
    // On failure the destructor frees whatever Start had already made.
    if (!platform->Start(options, error)) return nullptr;
    SetCurrent(platform.get());
    return platform;
}

bool SdlHeadlessPlatform::Start(const PlatformOptions& options, std::string& error) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        error = std::string("could not create the headless surface: ") + SDL_GetError();
        return false;
    }
    SDL_Renderer* made = SDL_CreateSoftwareRenderer(surface_);
    if (!made) {
        error = std::string("could not create the software renderer: ") + SDL_GetError();
        return false;
    }
    UseRenderer(made);
    return true;
}

SdlHeadlessPlatform::~SdlHeadlessPlatform() {
    // The renderer draws into the surface, so it has to go first.
    DestroyRenderer();
    if (surface_) SDL_FreeSurface(surface_);
}

// With no window to show, flushing runs SDL's batched draw commands so the surface holds the
// finished frame.
void SdlHeadlessPlatform::Present() { SDL_RenderFlush(renderer()); }

}  // namespace engine
