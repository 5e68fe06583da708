#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/color.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

// Simple draws the sprite's mesh; Sliced stretches a 9-slice sprite to `size` keeping its
// border; Tiled keeps the border and repeats the middle to fill `size`.
enum class SpriteDrawMode { Simple, Sliced, Tiled };

// Draws a sprite at its transform, tinted, optionally mirrored about the pivot.
class SpriteRenderer : public Renderer {
public:
    // authored
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    // Size in world units for Sliced and Tiled; (0, 0) means the sprite's own size.
    Vector2 size{0.0f, 0.0f};

    bool GetWorldBounds(Aabb2D& out) override;
    void BuildMesh(MeshBuilder& out, const RenderView& view) override;

private:
    // The last world box and what it was worked out from. The sprite is held, so no other
    // sprite can come to stand at its address while it is remembered.
    struct WorldBox {
        bool valid = false;
        bool has = false;  // what GetWorldBounds answered
        std::shared_ptr<Sprite> sprite;
        uint32_t geometry = 0;
        SpriteDrawMode drawMode = SpriteDrawMode::Simple;
        bool flipX = false;
        bool flipY = false;
        Vector2 size;
        const Transform* transform = nullptr;
        uint32_t version = 0;
        Aabb2D world;

        bool Answers(const SpriteRenderer& r, const Transform* t) const {
            return valid && sprite == r.sprite && transform == t && version == t->changeVersion() &&
                   (!sprite || geometry == sprite->geometryVersion()) && drawMode == r.drawMode &&
                   flipX == r.flipX && flipY == r.flipY && size.x == r.size.x && size.y == r.size.y;
        }
    };

    Vector2 DrawSize() const;
    Aabb2D LocalBounds() const;
    void BuildSimple(MeshBuilder& out);
    void BuildNineSlice(MeshBuilder& out, bool tiled);

    WorldBox worldBox_;
};

}  // namespace engine

REFLECT_ENUM(engine::SpriteDrawMode, Simple, Sliced, Tiled)
REFLECT_DERIVED(engine::SpriteRenderer, engine::Renderer, sprite, color, flipX, flipY, drawMode, size)
