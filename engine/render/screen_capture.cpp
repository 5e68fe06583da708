#include "engine/render/screen_capture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_system.h"

namespace engine {

std::shared_ptr<Texture2D> ScreenCapture::CaptureScreenshotAsTexture() {
    RenderBackend* backend = RenderSystem::Get().backend();
    if (!backend) {
        Log::Error("ScreenCapture: there is no renderer to capture");
        return nullptr;
    }
    std::vector<Color32> pixels;
    int w = 0, h = 0;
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
    if (!texture) return Error{path, "", "the screen could not be read"};
    auto png = texture->EncodeToPNG();
    if (png.empty()) return Error{path, "", "the screenshot could not be encoded"};
    return WriteFileAtomically(path, png);
}

Status WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return Error{path, "", "could not open the file for writing"};
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return Error{path, "", "could not write the file"};
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return Error{path, "", "could not put the file in place"};
    }
    return Ok{};
}

}  // namespace engine
