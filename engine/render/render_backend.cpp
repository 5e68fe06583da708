#include "engine/render/render_backend.h"

#include "engine/render/texture.h"

namespace engine {

RenderBackend::~RenderBackend() {
    // A derived backend frees its handles itself while it still can; here the slots are let
    // go, so a texture that outlives us never points back at a dead backend.
    for (const Texture* t : textures_) t->gpu() = GpuTextureSlot{};
}

void RenderBackend::ForgetTexture(const Texture& texture) {
    GpuTextureSlot& slot = texture.gpu();
    if (slot.owner != this) return;
    WillForget(texture);
    slot = GpuTextureSlot{};
    textures_.erase(&texture);
}

void RenderBackend::Adopt(const Texture& texture) {
    GpuTextureSlot& slot = texture.gpu();
    if (slot.owner == this) return;
    if (slot.owner) slot.owner->ForgetTexture(texture);
    slot = GpuTextureSlot{};
    slot.owner = this;
    textures_.insert(&texture);
}

void RenderBackend::ForgetAllTextures() {
    auto all = textures_;
    for (const Texture* t : all) ForgetTexture(*t);
}

}  // namespace engine
