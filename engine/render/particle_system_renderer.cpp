/*
 * Turns the live particles of the system on the same object into one textured quad each, and
 * reports the box that encloses them. Both jobs read the particles through System and must agree
 * on space: local particles go through the object's matrix, while world particles are already
 * placed and take only its scale. The fallback texture is drawn in code.
 */
#include "engine/render/particle_system_renderer.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/mathf.h"
#include "engine/core/transform.h"

namespace engine {

const std::shared_ptr<Texture2D>& ParticleSystemRenderer::DefaultTexture() {
    // Built on the first call and shared by all renderers from then on.
    static const std::shared_ptr<Texture2D> dot = [] {
        constexpr int kSize = 32;
        auto t = Texture2D::Create(kSize, kSize);
        t->name = "particle dot";
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Pixel centres map to -1..1 across the texture, so x = 0 gives -0.96875 and x =
                // 31 gives 0.96875.
                const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
                const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
                const float r = std::sqrt(dx * dx + dy * dy);
                const float a = Mathf::Clamp01(1.0f - r);
                // A smoothstep falloff: alpha is 0.5 halfway out and reaches 0 at the rim without
                // a hard edge, which leaves the quad's corners invisible.
                t->SetPixel(x, y, Color{1, 1, 1, a * a * (3.0f - 2.0f * a)});
            }
        t->Apply();
        return t;
    }();
    return dot;
}

ParticleSystem* ParticleSystemRenderer::System() {
    // The lookup is cached once it succeeds and repeated while there is no system, so one added
    // later is still found.
    if (!system_) system_ = GetComponent<ParticleSystem>();
    return system_.get();
}

bool ParticleSystemRenderer::GetWorldBounds(Aabb2D& out) {
    ParticleSystem* ps = System();
    if (!ps || ps->particles().empty()) return false;
    const bool local = ps->simulationSpace == ParticleSimulationSpace::Local;
    const Matrix4x4& m = transform()->localToWorldMatrix();
    const float scale = std::fabs(transform()->lossyScale().x);
    out = Aabb2D{};
    for (const auto& p : ps->particles()) {
        Vector2 c = p.position;
        if (local) {
            const Vector3 w = m.MultiplyPoint(Vector3(c.x, c.y, 0.0f));
            c = {w.x, w.y};
        }
        // Half a diagonal covers the quad at any rotation.
        const float r = ps->SizeOf(p) * scale * 0.70710678f;
        out.Add(c - Vector2(r, r));
        out.Add(c + Vector2(r, r));
    }
    return true;
}

void ParticleSystemRenderer::BuildMesh(MeshBuilder& out, const RenderView&) {
    ParticleSystem* ps = System();
    if (!ps || ps->particles().empty()) return;
    const Texture2D* tex = texture ? texture.get() : DefaultTexture().get();
    out.SetMaterial(tex, blendMode);
    const bool local = ps->simulationSpace == ParticleSimulationSpace::Local;
    const Matrix4x4& m = transform()->localToWorldMatrix();
    const float scale = std::fabs(transform()->lossyScale().x);
    for (const auto& p : ps->particles()) {
        // Local corners get the object's scale from the matrix below, so applying it here too
        // would count it twice. For size 2 and scale 3, half is 1 in local space and 3 in world
        // space.
        const float half = ps->SizeOf(p) * 0.5f * (local ? 1.0f : scale);
        // Skips particles shrunk to nothing, and negative or NaN sizes.
        if (!(half > 0.0f)) continue;
        const float a = p.rotation * Mathf::Deg2Rad;
        const float cs = std::cos(a) * half, sn = std::sin(a) * half;
        // The quad's half-width and half-height vectors after rotation; at 90 degrees ax points up
        // and ay points left.
        const Vector2 ax{cs, sn}, ay{-sn, cs};
        const Color c = ps->ColorOf(p);
        // Counter-clockwise from the unrotated bottom-left, the order AddQuad expects and the one
        // the uvs follow.
        const Vector2 corners[4] = {p.position - ax - ay, p.position + ax - ay, p.position + ax + ay,
                                    p.position - ax + ay};
        const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        MeshVertex v[4];
        for (int k = 0; k < 4; ++k) {
            Vector2 pos = corners[k];
            if (local) {
                const Vector3 w = m.MultiplyPoint(Vector3(pos.x, pos.y, 0.0f));
                pos = {w.x, w.y};
            }
            v[k] = MeshVertex{pos, uvs[k], c};
        }
        out.AddQuad(v[0], v[1], v[2], v[3]);
    }
}

}  // namespace engine
