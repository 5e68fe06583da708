/*
 * Turns a sprite into world-space triangles and answers where on the plane it lies. BuildMesh sets
 * the material from the sprite's texture, then hands over to the plain mesh path or the nine-cell
 * path depending on drawMode. Both work in local units around the pivot, mirror by negating
 * coordinates, and go to world space through the transform's matrix. GetWorldBounds takes the same
 * local extent from LocalBounds and keeps its answer in worldBox_. The helpers dereference the
 * sprite, and some its texture, so these two entry points check both first.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"

namespace engine {
namespace {

// Gives the sprite's rect as fractions of its texture: a rect at x 32, 64 wide, in a 128 wide
// texture gives x 0.25 and width 0.5. The texture must not be null.
Rect UvRectOf(const Sprite& s) {
    const auto& tex = *s.texture();
    const float tw = static_cast<float>(tex.width()), th = static_cast<float>(tex.height());
    const Rect& r = s.rect();
    return {r.x / tw, r.y / th, r.width / tw, r.height / th};
}

Vector2 ToWorld(const Matrix4x4& m, Vector2 local) {
    const Vector3 w = m.MultiplyPoint(Vector3(local.x, local.y, 0.0f));
    return {w.x, w.y};
}

}  // namespace

// Both sides of the authored size must be positive; (3, 0) falls back to the sprite's own size on
// both axes, not just the missing one.
Vector2 SpriteRenderer::DrawSize() const {
    if (size.x > 0.0f && size.y > 0.0f) return size;
    return sprite->rect().size() / sprite->pixelsPerUnit();
}

Aabb2D SpriteRenderer::LocalBounds() const {
    Aabb2D box;
    if (drawMode == SpriteDrawMode::Simple) {
        box = sprite->bounds();
    } else {
        const Vector2 s = DrawSize();
        // The pivot is in pixels of the rect. With a pivot at 25 of 100 and a draw size of 4, the
        // box runs from -1 to 3 in x.
        const Vector2 pivotFraction{sprite->pivot().x / sprite->rect().width, sprite->pivot().y / sprite->rect().height};
        box.Add({-pivotFraction.x * s.x, -pivotFraction.y * s.y});
        box.Add({(1.0f - pivotFraction.x) * s.x, (1.0f - pivotFraction.y) * s.y});
    }
    // Mirroring negates both ends, which swaps which one is smaller, so min and max trade places:
    // -1 to 3 becomes -3 to 1.
    if (flipX) box = Aabb2D{{-box.max.x, box.min.y}, {-box.min.x, box.max.y}};
    if (flipY) box = Aabb2D{{box.min.x, -box.max.y}, {box.max.x, -box.min.y}};
    return box;
}

bool SpriteRenderer::GetWorldBounds(Aabb2D& out) {
    // Asked every frame, and most sprites stand still: the answer is worked out again only
    // when the transform (or one above it) moved or something the local box comes from changed
    // (a sprite's rectangle, pivot and texture never change; its mesh moves its version).
    const Transform* t = transform();
    WorldBox& cached = worldBox_;
    if (!cached.Answers(*this, t)) {
        cached.valid = true;
        cached.sprite = sprite;
        cached.geometry = sprite ? sprite->geometryVersion() : 0;
        cached.drawMode = drawMode;
        cached.flipX = flipX;
        cached.flipY = flipY;
        cached.size = size;
        cached.transform = t;
        cached.version = t->changeVersion();
        // A missing sprite or texture, or an empty box, is remembered as "no bounds" too, so that
        // answer is not worked out again each frame either.
        cached.has = false;
        if (sprite && sprite->texture()) {
            const Aabb2D local = LocalBounds();
            if (!local.empty()) {
                const Matrix4x4& m = t->localToWorldMatrix();
                Aabb2D world;
                // All four corners are needed because a rotation can make any of them outermost.
                // For a unit square turned 45 degrees, min and max alone would give a box with no
                // width.
                world.Add(ToWorld(m, local.min));
                world.Add(ToWorld(m, local.max));
                world.Add(ToWorld(m, {local.min.x, local.max.y}));
                world.Add(ToWorld(m, {local.max.x, local.min.y}));
                cached.world = world;
                cached.has = true;
            }
        }
    }
    // The caller's box is left untouched when there are no bounds.
    if (cached.has) out = cached.world;
    return cached.has;
}

void SpriteRenderer::BuildMesh(MeshBuilder& out, const RenderView&) {
    if (!sprite || !sprite->texture()) return;
    out.SetMaterial(sprite->texture().get(), blendMode);
    if (drawMode == SpriteDrawMode::Simple)
        BuildSimple(out);
    else
        BuildNineSlice(out, drawMode == SpriteDrawMode::Tiled);
}

void SpriteRenderer::BuildSimple(MeshBuilder& out) {
    const Sprite& s = *sprite;
    const Matrix4x4& m = transform()->localToWorldMatrix();
    const Rect uvRect = UvRectOf(s);
    const Vector2 rectSize = s.rect().size();
    const float fx = flipX ? -1.0f : 1.0f, fy = flipY ? -1.0f : 1.0f;
    // Any uv repeat other than 1, or a texture set to Repeat, sends the mesh down the cutting path
    // below.
    const bool repeat = uvRepeat.x != 1.0f || uvRepeat.y != 1.0f || s.texture()->wrapMode == TextureWrapMode::Repeat;
    const auto& pixels = s.vertices();
    const auto& tris = s.triangles();

    // uv as a fraction of the sprite's rect (times the repeat), so tiling and vertices outside
    // the rect can be cut against it.
    auto vertexOf = [&](Vector2 p) {
        // The flip applies to the position only. The uv comes from the unflipped pixel, so the
        // picture is mirrored along with the shape.
        const Vector2 local = s.PixelToLocal(p);
        MeshVertex v;
        v.position = ToWorld(m, {local.x * fx, local.y * fy});
        v.uv = {p.x / rectSize.x * uvRepeat.x, p.y / rectSize.y * uvRepeat.y};
        v.color = color;
        return v;
    };
    // Starts false when repeating, which skips the scan. Otherwise a single vertex outside the
    // rect is enough to need cutting; the edges themselves count as inside.
    bool insideRect = !repeat;
    for (size_t i = 0; insideRect && i < pixels.size(); ++i)
        insideRect = pixels[i].x >= 0.0f && pixels[i].x <= rectSize.x && pixels[i].y >= 0.0f && pixels[i].y <= rectSize.y;

    if (insideRect) {
        // The usual case: every vertex maps straight into the texture.
        const uint32_t first = static_cast<uint32_t>(out.vertices().size());
        for (Vector2 p : pixels) {
            MeshVertex v = vertexOf(p);
            // Turns the fraction of the rect into a texture coordinate: with uvRect x 0.25 and
            // width 0.5, a fraction of 0.5 lands on 0.5.
            v.uv = {uvRect.x + v.uv.x * uvRect.width, uvRect.y + v.uv.y * uvRect.height};
            out.AddVertex(v);
        }
        // The sprite's indices count from its own first vertex, so they are shifted by what the
        // builder already held.
        for (size_t i = 0; i + 2 < tris.size(); i += 3)
            out.AddTriangle(first + tris[i], first + tris[i + 1], first + tris[i + 2]);
        return;
    }
    for (size_t i = 0; i + 2 < tris.size(); i += 3)
        out.AddMappedTriangle(vertexOf(pixels[tris[i]]), vertexOf(pixels[tris[i + 1]]), vertexOf(pixels[tris[i + 2]]),
                              uvRect, repeat);
}

// Lays a 3 by 3 grid over the draw size. Border lines are kept twice, as local positions in xs and
// ys and as fractions of the rect in us and vs, and cell (row, col) pairs the two.
void SpriteRenderer::BuildNineSlice(MeshBuilder& out, bool tiled) {
    const Sprite& s = *sprite;
    const Matrix4x4& m = transform()->localToWorldMatrix();
    const Rect uv = UvRectOf(s);
    const Rect& rect = s.rect();
    const float ppu = s.pixelsPerUnit();
    const Vector2 drawSize = DrawSize();
    const SpriteBorder& b = s.border();

    const SpriteBorder units = BorderInUnits(b, ppu, drawSize);
    const float left = units.left, right = units.right, bottom = units.bottom, top = units.top;
    const Vector2 pivotFraction{s.pivot().x / rect.width, s.pivot().y / rect.height};
    const float x0 = -pivotFraction.x * drawSize.x, y0 = -pivotFraction.y * drawSize.y;
    // With a centred pivot, a draw size of 4 and side borders of 0.5, the lines fall at -2, -1.5,
    // 1.5 and 2.
    const float xs[4] = {x0, x0 + left, x0 + drawSize.x - right, x0 + drawSize.x};
    const float ys[4] = {y0, y0 + bottom, y0 + drawSize.y - top, y0 + drawSize.y};
    // Texture fractions of the sprite rect where the border lines fall.
    const float us[4] = {0.0f, b.left / rect.width, 1.0f - b.right / rect.width, 1.0f};
    const float vs[4] = {0.0f, b.bottom / rect.height, 1.0f - b.top / rect.height, 1.0f};
    // How often the middle parts repeat when tiled.
    const float middleW = (rect.width - b.left - b.right) / ppu, middleH = (rect.height - b.bottom - b.top) / ppu;
    // A middle part 2 units wide filling a gap of 5 repeats 2.5 times, so the last copy is cut. If
    // the borders use up the whole rect there is no middle to divide by, and 1 stands in.
    const float repeatsX = middleW > 0 ? (xs[2] - xs[1]) / middleW : 1.0f;
    const float repeatsY = middleH > 0 ? (ys[2] - ys[1]) / middleH : 1.0f;
    const float fx = flipX ? -1.0f : 1.0f, fy = flipY ? -1.0f : 1.0f;

    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Cells without area are skipped, either on screen or in the texture. A sprite with no
            // borders comes down to the centre cell alone.
            if (xs[col + 1] - xs[col] <= 0.0f || ys[row + 1] - ys[row] <= 0.0f) continue;
            if (us[col + 1] - us[col] <= 0.0f || vs[row + 1] - vs[row] <= 0.0f) continue;
            const Rect cellUv{uv.x + us[col] * uv.width, uv.y + vs[row] * uv.height, (us[col + 1] - us[col]) * uv.width,
                              (vs[row + 1] - vs[row]) * uv.height};
            // Only the middle column repeats across and only the middle row repeats upward, so
            // corners keep one copy and the centre can repeat both ways.
            const float ru = tiled && col == 1 ? repeatsX : 1.0f;
            const float rv = tiled && row == 1 ? repeatsY : 1.0f;
            MeshVertex c[4];
            const float px[4] = {xs[col], xs[col + 1], xs[col + 1], xs[col]};
            const float py[4] = {ys[row], ys[row], ys[row + 1], ys[row + 1]};
            const float cu[4] = {0, ru, ru, 0};
            const float cv[4] = {0, 0, rv, rv};
            for (int k = 0; k < 4; ++k) {
                c[k].position = ToWorld(m, {px[k] * fx, py[k] * fy});
                c[k].uv = {cu[k], cv[k]};
                c[k].color = color;
            }
            // One copy fits the cell exactly and can be a plain quad. Otherwise the uvs stay in
            // units of copies, for the cut against cellUv.
            if (ru == 1.0f && rv == 1.0f) {
                for (auto& v : c) v.uv = {cellUv.x + v.uv.x * cellUv.width, cellUv.y + v.uv.y * cellUv.height};
                out.AddQuad(c[0], c[1], c[2], c[3]);
            } else {
                out.AddMappedTriangle(c[0], c[1], c[2], cellUv, true);
                out.AddMappedTriangle(c[0], c[2], c[3], cellUv, true);
            }
        }
    }
}

}  // namespace engine
