/*
 * Keeps one process-wide active render target, and passes the freeing of a texture's backend
 * storage to the backend that owns it.
 */
#include "engine/render/render_texture.h"

#include <algorithm>

#include "engine/render/render_backend.h"

namespace engine {
namespace {
std::shared_ptr<RenderTexture>& ActiveTarget() {
    // Never deleted, so the pointer stays usable while other statics are destroyed at exit.
    static std::shared_ptr<RenderTexture>* active = new std::shared_ptr<RenderTexture>();
    return *active;
}
}  // namespace

// A width of 0 becomes 1 and 20000 becomes 16384; depth is stored unchecked.
RenderTexture::RenderTexture(int width, int height, int depth)
    : Texture(std::clamp(width, 1, 16384), std::clamp(height, 1, 16384)), depth_(depth) {}

RenderTexture::~RenderTexture() = default;

void RenderTexture::Release() {
    if (gpu().owner) gpu().owner->ForgetTexture(*this);
}

const std::shared_ptr<RenderTexture>& RenderTexture::active() { return ActiveTarget(); }

void RenderTexture::SetActive(std::shared_ptr<RenderTexture> texture) { ActiveTarget() = std::move(texture); }

}  // namespace engine
