#include "engine/ui/raw_image.h"

#include <cmath>

#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

constexpr float kMaxCells = 4096.0f;

}  // namespace

void RawImage::PopulateMesh(UiMesh& mesh) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect area = rt->rect();
    const float u0 = std::fmin(uvRect.xMin(), uvRect.xMax()), u1 = std::fmax(uvRect.xMin(), uvRect.xMax());
    const float v0 = std::fmin(uvRect.yMin(), uvRect.yMax()), v1 = std::fmax(uvRect.yMin(), uvRect.yMax());
    const bool repeats = texture && texture->wrapMode == TextureWrapMode::Repeat;
    const bool inside = u0 >= 0.0f && u1 <= 1.0f && v0 >= 0.0f && v1 <= 1.0f;
    const float cells = (std::floor(u1) - std::floor(u0) + 1.0f) * (std::floor(v1) - std::floor(v0) + 1.0f);
    if (!repeats || inside || !(uvRect.width != 0.0f && uvRect.height != 0.0f) || !(cells <= kMaxCells)) {
        // The renderer clamps coordinates to the texture, which stretches its edge texels: what
        // a clamped texture shows past its edge.
        mesh.AddQuad(area, uvRect, color);
        return;
    }
    // A repeating texture: one quad per whole repeat, each sampling inside the texture.
    auto toArea = [&](float u, float v) {
        return Vector2{area.x + (u - uvRect.x) / uvRect.width * area.width,
                       area.y + (v - uvRect.y) / uvRect.height * area.height};
    };
    for (float cv = std::floor(v0); cv < v1; cv += 1.0f)
        for (float cu = std::floor(u0); cu < u1; cu += 1.0f) {
            const float a0 = std::fmax(u0, cu), a1 = std::fmin(u1, cu + 1.0f);
            const float b0 = std::fmax(v0, cv), b1 = std::fmin(v1, cv + 1.0f);
            if (!(a1 > a0) || !(b1 > b0)) continue;
            const Vector2 p0 = toArea(a0, b0), p1 = toArea(a1, b1);
            const Rect piece = Rect::MinMaxRect(std::fmin(p0.x, p1.x), std::fmin(p0.y, p1.y), std::fmax(p0.x, p1.x),
                                                std::fmax(p0.y, p1.y));
            // Corners follow the area's orientation: a flipped uvRect mirrors the piece.
            Rect uv = Rect::MinMaxRect(a0 - cu, b0 - cv, a1 - cu, b1 - cv);
            if (uvRect.width < 0.0f) uv = {uv.xMax(), uv.y, -uv.width, uv.height};
            if (uvRect.height < 0.0f) uv = {uv.x, uv.yMax(), uv.width, -uv.height};
            mesh.AddQuad(piece, uv, color);
        }
}

}  // namespace engine
