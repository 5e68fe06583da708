#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/platform/platform_event.h"

namespace engine {

class RenderBackend;

struct PlatformOptions {
    std::string title = "chainfall";
    int width = 720;   // portrait by default, scaled down to fit the screen
    int height = 1280;
    bool headless = false;
    bool vsync = true;
};

// The window (or the headless surface), its events and its clock. One per process.
class Platform {
public:
    virtual ~Platform() = default;

    static std::unique_ptr<Platform> Create(const PlatformOptions& options, std::string& error);
    static Platform* Current();

    // Reads pending window events into `events` (cleared first).
    virtual void PollEvents(std::vector<PlatformEvent>& events) = 0;
    // Shows the frame (the renderer draws into the back buffer before this).
    virtual void Present() = 0;
    virtual int width() const = 0;   // drawable pixels
    virtual int height() const = 0;
    virtual bool headless() const = 0;
    virtual void SetClearColor(Color c) = 0;
    // Fills the back buffer with the clear colour; the renderer draws on top.
    virtual void Clear() = 0;
    virtual void ToggleFullscreen() {}
    // Seconds, monotonic.
    virtual double Now() const = 0;
    // A render backend that draws into the window or the headless surface. Null when the
    // platform cannot draw. The platform must outlive it.
    virtual std::unique_ptr<RenderBackend> CreateRenderBackend() = 0;
    virtual void StartTextInput() {}
    virtual void StopTextInput() {}

protected:
    static void SetCurrent(Platform* p);
};

}  // namespace engine
