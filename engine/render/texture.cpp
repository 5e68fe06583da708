/*
 * Has the owning backend forget a texture that is being destroyed.
 */
#include "engine/render/texture.h"

#include "engine/render/render_backend.h"

namespace engine {

Texture::~Texture() {
    if (gpu_.owner) gpu_.owner->ForgetTexture(*this);
}

}  // namespace engine
