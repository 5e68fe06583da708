#pragma once
#include <memory>

#include "engine/core/ref.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_2d.h"

namespace engine {

// Draws the particles of the ParticleSystem on the same object as square, rotated quads.
class ParticleSystemRenderer : public Renderer {
public:
    // authored; without a texture particles are soft round dots
    std::shared_ptr<Texture2D> texture;

    bool GetWorldBounds(Aabb2D& out) override;
    void BuildMesh(MeshBuilder& out, const RenderView& view) override;

    // The soft round dot particles use when no texture is set.
    static const std::shared_ptr<Texture2D>& DefaultTexture();

private:
    ParticleSystem* System();
    Ref<ParticleSystem> system_;
};

}  // namespace engine

REFLECT_DERIVED(engine::ParticleSystemRenderer, engine::Renderer, texture)
