#pragma once
#include <SDL2/SDL_render.h>

#include <memory>

#include "engine/core/color.h"
#include "engine/platform/platform.h"

namespace engine {

// What the window and the headless platform share: the frame is drawn with an SDL renderer
// (which the derived platform makes and destroys, before what it draws into), cleared to one
// colour, and timed by a monotonic clock.
class SdlPlatform : public Platform {
public:
    ~SdlPlatform() override;

    void SetClearColor(Color c) override { clear_ = c; }
    void Clear() override;
    double Now() const override;
    std::unique_ptr<RenderBackend> CreateRenderBackend() override;

protected:
    SDL_Renderer* renderer() const { return renderer_; }
    // Takes the renderer the platform made (null: it could not make one) and sets it up for
    // blending.
    void UseRenderer(SDL_Renderer* renderer);
    void DestroyRenderer();

private:
    SDL_Renderer* renderer_ = nullptr;
    Color clear_{0.1f, 0.1f, 0.15f, 1.0f};
};

}  // namespace engine
