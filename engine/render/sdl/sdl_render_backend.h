#pragma once
#include <SDL2/SDL_render.h>

#include <memory>

#include "engine/render/render_backend.h"

namespace engine {

// The backend that draws with an SDL renderer (a window's, or the software renderer on the
// headless surface). Null for a null renderer. The renderer must outlive the backend.
std::unique_ptr<RenderBackend> CreateSdlRenderBackend(SDL_Renderer* renderer);

}  // namespace engine
