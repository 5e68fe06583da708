#pragma once
#include <memory>
#include <string>

#include "engine/platform/platform.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_system.h"

namespace testing_support {

// Makes the render system draw on `surface` again (after a
// recorder or another backend stood in). The surface must outlive that backend.
inline void DrawOn(engine::Platform& surface) {
    engine::RenderSystem::Get().SetBackend(surface.CreateRenderBackend());
}

// The headless platform, SDL's software renderer on an RGBA surface of this size (no display
// needed), kept in `surface` and drawn on by the render system. What `surface` held before
// goes, after the backend that drew on it. False, with `error` saying why, when SDL cannot
// make the surface; the render system then has no backend.
inline bool UseSoftwareSurface(std::unique_ptr<engine::Platform>& surface, int width, int height, std::string& error) {
    engine::RenderSystem::Get().SetBackend(nullptr);
    surface.reset();
    engine::PlatformOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    surface = engine::Platform::Create(options, error);
    if (!surface) return false;
    DrawOn(*surface);
    return true;
}

}  // namespace testing_support
