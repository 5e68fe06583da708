#pragma once
#include <memory>

#include "engine/render/texture.h"

namespace engine {

// A texture a camera draws into (an off-screen render target). Its pixels live on the
// backend only; read them with Texture2D::ReadPixels while it is the active target.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depth = 0);
    ~RenderTexture() override;
    static std::shared_ptr<RenderTexture> Create(int width, int height, int depth = 0) {
        return std::make_shared<RenderTexture>(width, height, depth);
    }

    bool isRenderTarget() const override { return true; }
    int depth() const { return depth_; }
    // Frees the backend target; it is made again (cleared to transparent) on next use.
    void Release();

    // The render target that Texture2D::ReadPixels reads from; null means the screen.
    static const std::shared_ptr<RenderTexture>& active();
    static void SetActive(std::shared_ptr<RenderTexture> texture);

private:
    int depth_;
};

}  // namespace engine
