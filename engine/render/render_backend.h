#pragma once
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/blend_mode.h"

namespace engine {

class Texture;
class RenderTexture;

// One vertex as the backend draws it: target pixels with y down from the top edge, 8-bit
// colour, texture coordinates in [0, 1] with v down from the top of the texture. The layout
// matches SDL_Vertex so the SDL backend hands the array over without copying.
struct DrawVertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

// Where triangles end up: the renderer of the window or the headless surface, or a recorder
// in tests. The render system sorts, clips and batches; a backend only draws.
class RenderBackend {
public:
    RenderBackend() = default;
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;
    virtual ~RenderBackend();

    // Pixel size of the screen (the window's drawable area or the headless surface), whatever
    // the current target.
    virtual void GetScreenSize(int& width, int& height) const = 0;
    // Null draws to the screen.
    virtual void SetTarget(RenderTexture* target) = 0;
    virtual RenderTexture* target() const = 0;
    virtual void Clear(Color color) = 0;
    // One batch of indexed triangles with one texture (null: plain vertex colour).
    virtual void DrawTriangles(const Texture* texture, BlendMode blend, const DrawVertex* vertices, int vertexCount,
                               const int* indices, int indexCount) = 0;
    // The pixels of a render texture (null: the screen), bottom row first.
    virtual bool ReadPixels(RenderTexture* source, std::vector<Color32>& out, int& width, int& height) = 0;

    // A texture is going away or moving to another backend: free what this backend made for it.
    void ForgetTexture(const Texture& texture);

protected:
    // Marks the texture's slot as ours (taking it from another backend first).
    void Adopt(const Texture& texture);
    // Frees every texture handle; derived destructors call this while they can still free.
    void ForgetAllTextures();
    // Called just before the texture's handles are freed, so a backend can stop using them.
    virtual void WillForget(const Texture& /*texture*/) {}

private:
    std::unordered_set<const Texture*> textures_;
};

}  // namespace engine
