#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/serial/reflect.h"

namespace engine {

class RenderBackend;

enum class FilterMode { Point, Bilinear };
// Clamp repeats the edge texels past the texture's edge; Repeat tiles it. The renderers honour
// this by cutting geometry at texture edges, so both behave the same on every backend.
enum class TextureWrapMode { Clamp, Repeat };

// What a render backend made of a texture on its side: each backend derives its own kind, and
// only the backend that made one looks inside. Destroying it frees the backend's copy.
class BackendTexture {
public:
    virtual ~BackendTexture() = default;
};

// Where a texture lives on the backend that drew it last. Engine-internal: only render
// backends read or write it.
struct GpuTextureSlot {
    RenderBackend* owner = nullptr;
    std::unique_ptr<BackendTexture> handle;         // the texture as drawn with alpha or additive blending
    std::unique_ptr<BackendTexture> premultiplied;  // a copy with colour times alpha, for multiply and overlay
    uint32_t version = 0;                           // content version the handle holds
    uint32_t premultipliedVersion = 0;
};

// A picture the renderers can draw from: a Texture2D made from pixels, or a RenderTexture a
// camera draws into. Textures are assets, shared through std::shared_ptr.
class Texture {
public:
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    virtual ~Texture();

    int width() const { return width_; }
    int height() const { return height_; }
    virtual bool isRenderTarget() const { return false; }

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;
    std::string name;

    // Moves whenever the pixels change in a way the backend must upload (Apply, LoadImage).
    uint32_t contentVersion() const { return version_; }
    GpuTextureSlot& gpu() const { return gpu_; }

protected:
    Texture() = default;
    Texture(int width, int height) : width_(width), height_(height) {}
    void Touch() { ++version_; }

    int width_ = 0;
    int height_ = 0;

private:
    uint32_t version_ = 1;
    mutable GpuTextureSlot gpu_;
};

}  // namespace engine

REFLECT_ENUM(engine::FilterMode, Point, Bilinear)
REFLECT_ENUM(engine::TextureWrapMode, Clamp, Repeat)
