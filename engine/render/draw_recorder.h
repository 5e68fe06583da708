#pragma once
#include <vector>

#include "engine/render/render_backend.h"

namespace engine {

// A backend that keeps every call instead of drawing, so tests can check what would be drawn
// and in which order without a video system.
class DrawRecorder final : public RenderBackend {
public:
    struct Draw {
        const Texture* texture;
        BlendMode blend;
        const RenderTexture* target;
        std::vector<DrawVertex> vertices;
        std::vector<int> indices;
    };
    struct ClearCall {
        const RenderTexture* target;
        Color color;
    };

    DrawRecorder(int width = 720, int height = 1280) : width_(width), height_(height) {}
    ~DrawRecorder() override { ForgetAllTextures(); }

    void GetScreenSize(int& width, int& height) const override {
        width = width_;
        height = height_;
    }
    void SetTarget(RenderTexture* target) override { target_ = target; }
    RenderTexture* target() const override { return target_; }
    void Clear(Color color) override { clears_.push_back({target_, color}); }
    void DrawTriangles(const Texture* texture, BlendMode blend, const DrawVertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override;
    // Nothing was drawn, so there is nothing to read.
    bool ReadPixels(RenderTexture*, std::vector<Color32>&, int&, int&) override { return false; }

    void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    const std::vector<Draw>& draws() const { return draws_; }
    const std::vector<ClearCall>& clears() const { return clears_; }
    void Forget() {
        draws_.clear();
        clears_.clear();
    }

private:
    int width_;
    int height_;
    RenderTexture* target_ = nullptr;
    std::vector<Draw> draws_;
    std::vector<ClearCall> clears_;
};

}  // namespace engine
