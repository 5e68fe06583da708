#pragma once
#include <memory>
#include <string>

#include "engine/core/result.h"
#include "engine/render/texture_2d.h"

namespace engine {

// Pictures of the finished frame. The frame is complete after rendering (step 9), so capture
// from a routine after `co_await WaitForEndOfFrame{}`, or ask for a file and it is written at
// the end of the frame.
class ScreenCapture {
public:
    // The screen as drawn so far this frame; null (with a log line) without a renderer.
    static std::shared_ptr<Texture2D> CaptureScreenshotAsTexture();
    // Writes the screen as PNG at the end of this frame.
    static void CaptureScreenshot(const std::string& path);
    // Writes the screen as PNG now (the caller knows the frame is finished), whole: a reader or
    // a crash never sees half a picture.
    static Status SaveScreenshot(const std::string& path);
};

}  // namespace engine
