#pragma once
#include <SDL2/SDL_surface.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/sdl/sdl_platform.h"

namespace engine {

// No window: the same frame drawn by SDL's software renderer onto an RGBA surface, with no
// video driver. Nothing arrives as events; input comes from scripts.
class SdlHeadlessPlatform final : public SdlPlatform {
public:
    // Null, with `error` saying why, when the surface or its renderer cannot be made.
    static std::unique_ptr<SdlHeadlessPlatform> Open(const PlatformOptions& options, std::string& error);
    ~SdlHeadlessPlatform() override;

    void PollEvents(std::vector<PlatformEvent>& events) override { events.clear(); }
    void Present() override;
    int width() const override { return surface_->w; }
    int height() const override { return surface_->h; }
    bool headless() const override { return true; }

private:
    SdlHeadlessPlatform() = default;
    bool Start(const PlatformOptions& options, std::string& error);

    SDL_Surface* surface_ = nullptr;
};

}  // namespace engine
