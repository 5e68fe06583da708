/*
 * Reads the screen back through the render system's backend into a new texture. SaveScreenshot
 * encodes that texture as PNG and writes it at once, while CaptureScreenshot only hands the path
 * to the render system.
 */
#include "engine/render/screen_capture.h"

#include "engine/core/log.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_system.h"
#include "engine/storage/durable_file.h"

namespace engine {

std::shared_ptr<Texture2D> ScreenCapture::CaptureScreenshotAsTexture() {
    RenderBackend* backend = RenderSystem::Get().backend();
    if (!backend) {
        Log::Error("ScreenCapture: there is no renderer to capture");
        return nullptr;
    }
    std::vector<Color32> pixels;
    int w = 0, h = 0;
    // A null source selects the screen; the backend fills in w and h, which size the texture
    // below.
    if (!backend->ReadPixels(nullptr, pixels, w, h)) {
        Log::Error("ScreenCapture: the screen could not be read");
        return nullptr;
    }
    auto texture = Texture2D::Create(w, h);
    texture->name = "screenshot";
    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

void ScreenCapture::CaptureScreenshot(const std::string& path) { RenderSystem::Get().RequestScreenshot(path); }

Status ScreenCapture::SaveScreenshot(const std::string& path) {
    auto texture = CaptureScreenshotAsTexture();
    // The capture has already logged the cause; this error gives the caller the path.
    if (!texture) return Error{path, "", "the screen could not be read"};
    auto png = texture->EncodeToPNG();
    if (png.empty()) return Error{path, "", "the screenshot could not be encoded"};
    return WriteFileDurably(path, png);
}

}  // namespace engine
