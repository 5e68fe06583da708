#pragma once
#include <SDL2/SDL_events.h>
#include <SDL2/SDL_video.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/sdl/sdl_platform.h"

namespace engine {

// A real window with an accelerated (or software, where there is no GPU) renderer; window
// events become platform events in engine terms.
class SdlWindowPlatform final : public SdlPlatform {
public:
    // Null, with `error` saying why, when there is no video system, window or renderer.
    static std::unique_ptr<SdlWindowPlatform> Open(const PlatformOptions& options, std::string& error);
    ~SdlWindowPlatform() override;

    void PollEvents(std::vector<PlatformEvent>& events) override;
    void Present() override;
    int width() const override;
    int height() const override;
    bool headless() const override { return false; }
    void ToggleFullscreen() override;
    void StartTextInput() override;
    void StopTextInput() override;

private:
    SdlWindowPlatform() = default;
    bool Start(const PlatformOptions& options, std::string& error);
    // Window coordinates (points) to drawable pixels with y up.
    void ToPixels(int x, int y, float& outX, float& outY) const;
    void Translate(const SDL_Event& e, std::vector<PlatformEvent>& out);

    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
};

}  // namespace engine
