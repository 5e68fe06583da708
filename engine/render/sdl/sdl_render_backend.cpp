#include "engine/render/sdl/sdl_render_backend.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture_2d.h"

namespace engine {
namespace {

static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex), "DrawVertex must match SDL_Vertex");
static_assert(offsetof(DrawVertex, x) == offsetof(SDL_Vertex, position), "DrawVertex must match SDL_Vertex");
static_assert(offsetof(DrawVertex, r) == offsetof(SDL_Vertex, color), "DrawVertex must match SDL_Vertex");
static_assert(offsetof(DrawVertex, u) == offsetof(SDL_Vertex, tex_coord), "DrawVertex must match SDL_Vertex");

SDL_BlendMode SdlBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        // Both use colour multiply over premultiplied texels; the render system prepares
        // the vertex colours for each (see RenderSystem's vertex conversion).
        case BlendMode::Multiply:
        case BlendMode::Overlay: return SDL_BLENDMODE_MUL;
        case BlendMode::Alpha:
        default: return SDL_BLENDMODE_BLEND;
    }
}

// A texture on the SDL renderer; freed with its slot.
class SdlTexture final : public BackendTexture {
public:
    explicit SdlTexture(SDL_Texture* texture) : texture_(texture) {}
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;
    ~SdlTexture() override { SDL_DestroyTexture(texture_); }

    SDL_Texture* get() const { return texture_; }

private:
    SDL_Texture* texture_;
};

// The SDL texture in a slot this backend filled (Adopt makes sure no other backend did).
SDL_Texture* Native(const std::unique_ptr<BackendTexture>& handle) {
    return handle ? static_cast<const SdlTexture&>(*handle).get() : nullptr;
}

bool WholeTexel(float uv, int size) {
    const float t = uv * static_cast<float>(size);
    return std::fabs(t - std::round(t)) < 1e-3f;
}

// SDL's software renderer draws two consecutive triangles that share two vertices and form an
// axis-aligned rectangle as a texture copy instead of as triangles. Its triangles cover the
// pixels between the floors of their corner coordinates; the copy rounds its rectangle its own
// way, and cuts the texture rectangle to whole texels. Left alone, a rectangle next to other
// geometry (tiles, 9-slice parts, pieces cut by a mask, water strips) leaves one-pixel gaps,
// and a rectangle sampling between texels is drawn shifted or not at all. Returns the four
// corner indices of such a pair, the corner shared by both triangles' first edge first.
bool IsRectPair(const DrawVertex* v, const int* a, const int* b, int (&corners)[4]) {
    int shared = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) shared += a[i] == b[j] ? 1 : 0;
    if (shared != 2) return false;
    corners[0] = a[0];
    corners[1] = a[1];
    corners[2] = a[2];
    corners[3] = -1;
    for (int j = 0; j < 3; ++j)
        if (b[j] != a[0] && b[j] != a[1] && b[j] != a[2]) corners[3] = b[j];
    if (corners[3] < 0) return false;
    float xs[2] = {v[corners[0]].x, 0}, ys[2] = {v[corners[0]].y, 0};
    int nx = 1, ny = 1;
    for (int k = 1; k < 4; ++k) {
        const DrawVertex& c = v[corners[k]];
        if (c.x != xs[0] && (nx == 1 || c.x != xs[1])) {
            if (nx == 2) return false;
            xs[nx++] = c.x;
        }
        if (c.y != ys[0] && (ny == 1 || c.y != ys[1])) {
            if (ny == 2) return false;
            ys[ny++] = c.y;
        }
    }
    return nx == 2 && ny == 2;
}

class SdlRenderBackend final : public RenderBackend {
public:
    explicit SdlRenderBackend(SDL_Renderer* renderer) : renderer_(renderer) {
        SDL_RendererInfo info{};
        software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }

    ~SdlRenderBackend() override {
        if (target_) SDL_SetRenderTarget(renderer_, nullptr);
        ForgetAllTextures();
    }

    void GetScreenSize(int& width, int& height) const override {
        width = height = 0;
        SDL_GetRendererOutputSize(renderer_, &width, &height);
    }

    void SetTarget(RenderTexture* target) override {
        if (target == target_) return;
        SDL_Texture* native = target ? PrepareTarget(*target) : nullptr;
        if (target && !native) return;
        if (SDL_SetRenderTarget(renderer_, native) != 0) {
            Log::Error("renderer: could not switch render target: {}", SDL_GetError());
            return;
        }
        target_ = target;
    }

    RenderTexture* target() const override { return target_; }

    void Clear(Color c) override {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a));
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }

    void DrawTriangles(const Texture* texture, BlendMode blend, const DrawVertex* vertices, int vertexCount,
                       const int* indices, int indexCount) override {
        // Untextured geometry goes without a texture: SDL then fills with the vertex colours
        // under the renderer's draw blend mode.
        SDL_Texture* native = texture ? Prepare(*texture, blend) : nullptr;
        if (texture && !native) return;
        if (native) {
            SDL_SetTextureBlendMode(native, SdlBlend(blend));
            SDL_SetTextureScaleMode(native, texture->filterMode == FilterMode::Point ? SDL_ScaleModeNearest
                                                                                      : SDL_ScaleModeLinear);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, SdlBlend(blend));
        }
        if (software_) {
            DropFlatTriangles(vertices, indices, indexCount);
            if (indexCount == 0) return;
            KeepRectsConsistent(vertices, vertexCount, indices, indexCount, texture ? texture->width() : 1,
                                texture ? texture->height() : 1);
        }
        const int result = SDL_RenderGeometry(renderer_, native, reinterpret_cast<const SDL_Vertex*>(vertices),
                                              vertexCount, indices, indexCount);
        if (!native) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        if (result != 0 &&
            !reportedGeometryError_) {
            reportedGeometryError_ = true;
            Log::Error("renderer: a batch of {} triangles was refused: {}", indexCount / 3, SDL_GetError());
        }
    }

    bool ReadPixels(RenderTexture* source, std::vector<Color32>& out, int& width, int& height) override {
        RenderTexture* previous = target_;
        if (source != target_) SetTarget(source);
        if (source != target_) return false;
        if (source) {
            width = source->width();
            height = source->height();
        } else {
            GetScreenSize(width, height);
        }
        if (width <= 0 || height <= 0) {
            SetTarget(previous);
            return false;
        }
        rows_.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rows_.data(), width * 4) == 0;
        if (!ok) Log::Error("renderer: could not read pixels: {}", SDL_GetError());
        SetTarget(previous);
        if (!ok) return false;
        out.resize(rows_.size());
        for (int y = 0; y < height; ++y)
            std::memcpy(out.data() + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width),
                        rows_.data() + static_cast<size_t>(y) * static_cast<size_t>(width),
                        static_cast<size_t>(width) * 4);
        return true;
    }

protected:
    // Asks SDL rather than looking at target_: a render texture being destroyed is only a
    // Texture by now.
    void WillForget(const Texture& texture) override {
        SDL_Texture* native = Native(texture.gpu().handle);
        if (!native || SDL_GetRenderTarget(renderer_) != native) return;
        SDL_SetRenderTarget(renderer_, nullptr);
        target_ = nullptr;
    }

private:
    // A triangle without area covers nothing, but SDL's software renderer checks each triangle
    // with the one before it for a rectangle pair; a flat one sharing two corners with its
    // predecessor can pass that check, and then the pair is drawn as an empty rectangle: the
    // real triangle before it vanishes. Such triangles are left out (pointing the arguments at
    // a copy) before anything else looks at the pairs.
    void DropFlatTriangles(const DrawVertex* vertices, const int*& indices, int& indexCount) {
        auto flat = [vertices](const int* t) {
            const DrawVertex &a = vertices[t[0]], &b = vertices[t[1]], &c = vertices[t[2]];
            return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) == 0.0f;
        };
        int t = 0;
        while (t + 2 < indexCount && !flat(indices + t)) t += 3;
        if (t + 2 >= indexCount) return;
        solidIndices_.assign(indices, indices + t);
        for (; t + 2 < indexCount; t += 3)
            if (!flat(indices + t)) solidIndices_.insert(solidIndices_.end(), indices + t, indices + t + 3);
        indices = solidIndices_.data();
        indexCount = static_cast<int>(solidIndices_.size());
    }

    // Rewrites every rectangle pair the software renderer would copy rather than rasterise so
    // that both ways cover the same pixels: a pair whose texture rectangle is whole texels gets
    // its own corners moved to the pixel grid (where the copy is exact and the triangles would
    // have landed anyway); any other pair stops sharing corners and is drawn as triangles.
    // Points the arguments at the rewritten copy when anything changed. Untextured pairs are
    // filled the same way as textured ones.
    void KeepRectsConsistent(const DrawVertex*& vertices, int& vertexCount, const int*& indices, int indexCount, int texW,
                             int texH) {
        bool copied = false;
        for (int t = 0; t + 5 < indexCount;) {
            const int* a = (copied ? splitIndices_.data() : indices) + t;
            const DrawVertex* v = copied ? splitVertices_.data() : vertices;
            int corners[4];
            if (!IsRectPair(v, a, a + 3, corners)) {
                t += 3;
                continue;
            }
            if (!copied) {
                splitVertices_.assign(vertices, vertices + vertexCount);
                splitIndices_.assign(indices, indices + indexCount);
                copied = true;
            }
            bool whole = true;
            for (int c : corners)
                whole = whole && WholeTexel(splitVertices_[static_cast<size_t>(c)].u, texW) &&
                        WholeTexel(splitVertices_[static_cast<size_t>(c)].v, texH);
            // Fresh corners for this pair only: other triangles may share the ones it had.
            int fresh[4];
            for (int k = 0; k < 4; ++k) {
                DrawVertex corner = splitVertices_[static_cast<size_t>(corners[k])];
                if (whole) {
                    corner.x = std::floor(corner.x);
                    corner.y = std::floor(corner.y);
                }
                fresh[k] = static_cast<int>(splitVertices_.size());
                splitVertices_.push_back(corner);
            }
            for (int k = 0; k < 6; ++k) {
                int& index = splitIndices_[static_cast<size_t>(t + k)];
                for (int c = 0; c < 4; ++c)
                    if (index == corners[c]) {
                        index = fresh[c];
                        break;
                    }
            }
            if (!whole) {
                // The second triangle gets yet more corners of its own, so no two indices match.
                for (int k = 3; k < 6; ++k) {
                    const DrawVertex corner = splitVertices_[static_cast<size_t>(splitIndices_[static_cast<size_t>(t + k)])];
                    splitIndices_[static_cast<size_t>(t + k)] = static_cast<int>(splitVertices_.size());
                    splitVertices_.push_back(corner);
                }
            }
            t += 6;  // the renderer pairs triangles greedily: the next pair starts after this one
        }
        if (!copied) return;
        vertices = splitVertices_.data();
        vertexCount = static_cast<int>(splitVertices_.size());
        indices = splitIndices_.data();
    }

    SDL_Texture* PrepareTarget(const RenderTexture& target) {
        Adopt(target);
        GpuTextureSlot& slot = target.gpu();
        if (!slot.handle) {
            SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, target.width(),
                                               target.height());
            if (!t) {
                Log::Error("renderer: could not create a {}x{} render texture: {}", target.width(), target.height(),
                           SDL_GetError());
                return nullptr;
            }
            slot.handle = std::make_unique<SdlTexture>(t);
            // A new target starts transparent, whatever the driver gave us.
            SDL_Texture* old = SDL_GetRenderTarget(renderer_);
            SDL_SetRenderTarget(renderer_, t);
            Clear(Color::clear());
            SDL_SetRenderTarget(renderer_, old);
        }
        return Native(slot.handle);
    }

    SDL_Texture* Prepare(const Texture& texture, BlendMode blend) {
        if (texture.isRenderTarget()) return PrepareTarget(static_cast<const RenderTexture&>(texture));
        const auto* pixels = dynamic_cast<const Texture2D*>(&texture);
        if (!pixels) {
            if (!reportedUnknownTexture_) Log::Error("renderer: a texture of an unknown kind cannot be drawn");
            reportedUnknownTexture_ = true;
            return nullptr;
        }
        const Texture2D& t2d = *pixels;
        Adopt(texture);
        GpuTextureSlot& slot = texture.gpu();
        const bool premultiply = blend == BlendMode::Multiply || blend == BlendMode::Overlay;
        std::unique_ptr<BackendTexture>& handle = premultiply ? slot.premultiplied : slot.handle;
        uint32_t& version = premultiply ? slot.premultipliedVersion : slot.version;
        SDL_Texture* native = Native(handle);
        if (native && version == texture.contentVersion()) return native;
        int w = 0, h = 0;
        if (native) SDL_QueryTexture(native, nullptr, nullptr, &w, &h);
        if (!native || w != texture.width() || h != texture.height()) {
            handle.reset();
            // The software renderer's textures are plain memory: a picture not decoded yet is
            // decoded straight into it (a streaming texture can be written in place).
            const bool inPlace = software_ && !premultiply && !t2d.decoded();
            native = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                       inPlace ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                       texture.width(), texture.height());
            if (!native) {
                Log::Error("renderer: could not create a {}x{} texture: {}", texture.width(), texture.height(),
                           SDL_GetError());
                return nullptr;
            }
            handle = std::make_unique<SdlTexture>(native);
            if (inPlace && DecodeInPlace(native, t2d)) {
                version = texture.contentVersion();
                return native;
            }
        }
        Upload(native, t2d, premultiply);
        version = texture.contentVersion();
        return native;
    }

    bool DecodeInPlace(SDL_Texture* native, const Texture2D& texture) {
        void* memory = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(native, nullptr, &memory, &pitch) != 0) return false;
        const bool decoded = texture.DecodeInto(static_cast<uint8_t*>(memory), pitch);
        SDL_UnlockTexture(native);
        return decoded;
    }

    // Our rows start at the bottom, SDL's at the top. The software renderer's textures are
    // plain memory, so there each row goes straight to its place, without a flipped copy of
    // the whole picture first; a GPU renderer takes the picture in one call.
    void Upload(SDL_Texture* native, const Texture2D& texture, bool premultiply) {
        const int w = texture.width(), h = texture.height();
        const auto& pixels = texture.GetPixels32();
        if (software_ && !premultiply) {
            for (int y = 0; y < h; ++y) {
                const SDL_Rect row{0, y, w, 1};
                SDL_UpdateTexture(native, &row, pixels.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w),
                                  w * 4);
            }
            return;
        }
        upload_.resize(pixels.size());
        for (int y = 0; y < h; ++y) {
            const Color32* src = pixels.data() + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w);
            Color32* dst = upload_.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
            if (!premultiply) {
                std::memcpy(dst, src, static_cast<size_t>(w) * 4);
                continue;
            }
            for (int x = 0; x < w; ++x) {
                const Color32 p = src[x];
                dst[x] = Color32{static_cast<uint8_t>((p.r * p.a + 127) / 255), static_cast<uint8_t>((p.g * p.a + 127) / 255),
                                 static_cast<uint8_t>((p.b * p.a + 127) / 255), p.a};
            }
        }
        SDL_UpdateTexture(native, nullptr, upload_.data(), w * 4);
    }

    SDL_Renderer* renderer_;
    bool software_ = false;
    std::vector<DrawVertex> splitVertices_;
    std::vector<int> splitIndices_;
    std::vector<int> solidIndices_;
    RenderTexture* target_ = nullptr;
    std::vector<Color32> upload_;
    std::vector<Color32> rows_;
    bool reportedGeometryError_ = false;
    bool reportedUnknownTexture_ = false;
};

}  // namespace

std::unique_ptr<RenderBackend> CreateSdlRenderBackend(SDL_Renderer* renderer) {
    if (!renderer) return nullptr;
    return std::make_unique<SdlRenderBackend>(renderer);
}

}  // namespace engine
