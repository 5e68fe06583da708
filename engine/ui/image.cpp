/*
 * Turns a rectangle, a sprite and an image type into quads or a triangle fan in local space.
 * PopulateMesh picks the builder, and the builders share DrawingRect for the area to cover and
 * SpriteUv for the part of the texture to sample. Builders fall back to simpler ones: tiled to
 * sliced when the sprite has no middle to repeat, sliced to simple when it has no border. Radial
 * fills get their outline from SweptFan, which finds where the sweep meets the rectangle's edges.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/mathf.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// A tiled image may not be cut into more pieces than this; past it the tiles grow.
constexpr float kMaxTiles = 4096.0f;

Vector2 MapUv(Vector2 p, const Rect& area, const Rect& uv) {
    const float fx = area.width != 0.0f ? (p.x - area.x) / area.width : 0.0f;
    const float fy = area.height != 0.0f ? (p.y - area.y) / area.height : 0.0f;
    return {uv.x + fx * uv.width, uv.y + fy * uv.height};
}

// fmod keeps the sign of its input, so -90 comes back as -90 and is lifted to 270.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    return d < 0.0f ? d + 360.0f : d;
}

// Where a ray from `center` (inside or on the edge of `area`) leaves the rectangle.
Vector2 RayExit(const Rect& area, Vector2 center, float degrees) {
    const float rad = degrees * Mathf::Deg2Rad;
    const Vector2 d{std::cos(rad), std::sin(rad)};
    // Takes the nearest of the sides the ray heads for. From the middle of a 100 by 50 area at 45
    // degrees, the right side is about 70.7 away and the top about 35.4, so the ray leaves at 25
    // right and 25 up.
    float t = Mathf::Infinity;
    // Directions along an edge come out of cos and sin with a tiny stray part, such as sin of 180
    // degrees. For a centre lying on that edge, counting the stray part would give a distance of 0
    // and collapse the ray onto the centre.
    constexpr float kTiny = 1e-6f;
    if (d.x > kTiny) t = std::fmin(t, (area.xMax() - center.x) / d.x);
    if (d.x < -kTiny) t = std::fmin(t, (area.xMin() - center.x) / d.x);
    if (d.y > kTiny) t = std::fmin(t, (area.yMax() - center.y) / d.y);
    if (d.y < -kTiny) t = std::fmin(t, (area.yMin() - center.y) / d.y);
    if (!std::isfinite(t)) t = 0.0f;
    Vector2 p = center + d * t;
    // Land exactly on the edge the ray ends at, so pieces meet without slivers.
    p.x = Mathf::Clamp(p.x, area.xMin(), area.xMax());
    p.y = Mathf::Clamp(p.y, area.yMin(), area.yMax());
    return p;
}

// The part of `area` swept from `start` through `sweep` degrees around `center` (negative
// sweeps run clockwise), as a fan around the centre: the points after the first are its rim.
void SweptFan(const Rect& area, Vector2 center, float start, float sweep, std::vector<Vector2>& fan) {
    fan.clear();
    const float extent = std::fmin(std::fabs(sweep), 360.0f);
    if (!(extent > 0.0f)) return;
    const float sign = sweep < 0.0f ? -1.0f : 1.0f;
    struct Corner {
        float along;
        Vector2 p;
    };
    Corner corners[4];
    int count = 0;
    const Vector2 rect[4] = {area.min(), {area.xMax(), area.yMin()}, area.max(), {area.xMin(), area.yMax()}};
    constexpr float kEps = 1e-3f;
    for (Vector2 c : rect) {
        const Vector2 d = c - center;
        // A corner that is the centre itself, as in a 90 degree fill, has no direction and is
        // already the hub of the fan.
        if (d.sqrMagnitude() < 1e-12f) continue;
        // Measures how far into the sweep the corner lies. For a clockwise sweep from 90 degrees,
        // a corner at 45 is 45 along, while one at 135 is 315 along and is left out of a quarter
        // sweep.
        const float along = Wrap360((std::atan2(d.y, d.x) * Mathf::Rad2Deg - start) * sign);
        // Corners right at either end are dropped, since the ray exits added below already land
        // there and would double the point.
        if (along > kEps && along < extent - kEps) corners[count++] = {along, c};
    }
    // At most four: an insertion sort says it plainly.
    for (int a = 1; a < count; ++a)
        for (int b = a; b > 0 && corners[b].along < corners[b - 1].along; --b) std::swap(corners[b], corners[b - 1]);
    // Rim points must follow the sweep, because neighbours become triangles. A full turn from the
    // bottom of a square gives the centre, the bottom middle, four corners and the bottom middle
    // again: seven points, five triangles.
    fan.push_back(center);
    fan.push_back(RayExit(area, center, start));
    for (int i = 0; i < count; ++i) fan.push_back(corners[i].p);
    fan.push_back(RayExit(area, center, start + sign * extent));
}

}  // namespace

// Sprite pixels per canvas unit: a sprite at 200 on a canvas with reference 100 gives 2, so 100
// pixels of it span 50 units.
float Image::pixelsPerUnit() const {
    const auto& s = activeSprite();
    const float spritePpu = s ? s->pixelsPerUnit() : 100.0f;
    const Canvas* c = canvas();
    const float reference = c ? c->referencePixelsPerUnit() : 100.0f;
    return spritePpu / reference;
}

const Texture* Image::mainTexture() const {
    const auto& s = activeSprite();
    return s ? s->texture().get() : nullptr;
}

// The sprite's pixel rectangle as fractions of its texture: 64 pixels starting at 128 in a 256
// wide texture give x = 0.5 and width = 0.25.
Rect Image::SpriteUv() const {
    const auto& s = activeSprite();
    if (!s || !s->texture()) return {0, 0, 1, 1};
    const float tw = static_cast<float>(s->texture()->width()), th = static_cast<float>(s->texture()->height());
    const Rect& r = s->rect();
    return {r.x / tw, r.y / th, r.width / tw, r.height / th};
}

// A sprite twice as wide as high in a 100 by 100 rectangle becomes 100 by 50; with the pivot at
// 0.5 it moves up by 25 and is centred.
Rect Image::DrawingRect(bool keepAspect) const {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    const auto& s = activeSprite();
    if (!keepAspect || !s || !(r.width > 0.0f) || !(r.height > 0.0f)) return r;
    const float spriteRatio = s->rect().width / s->rect().height;
    const float rectRatio = r.width / r.height;
    // Shrunk to the sprite's shape, the spare space split as the pivot splits the rectangle.
    if (spriteRatio > rectRatio) {
        const float old = r.height;
        r.height = r.width / spriteRatio;
        r.y += (old - r.height) * rt->pivot().y;
    } else {
        const float old = r.width;
        r.width = r.height * spriteRatio;
        r.x += (old - r.width) * rt->pivot().x;
    }
    return r;
}

void Image::PopulateMesh(UiMesh& mesh) {
    if (!rectTransform()) return;
    const auto& s = activeSprite();
    // Without a sprite the image is a plain colour: still fillable, never sliced or tiled.
    if (!s && type != ImageType::Filled) {
        mesh.AddQuad(DrawingRect(false), {0, 0, 1, 1}, color);
        return;
    }
    // BuildSliced and BuildTiled use the sprite without checking it, and rely on the test above to
    // keep them from running without one.
    switch (type) {
        case ImageType::Simple: BuildSimple(mesh); break;
        case ImageType::Sliced: BuildSliced(mesh); break;
        case ImageType::Tiled: BuildTiled(mesh); break;
        case ImageType::Filled: BuildFilled(mesh); break;
    }
}

void Image::BuildSimple(UiMesh& mesh) const { mesh.AddQuad(DrawingRect(preserveAspect), SpriteUv(), color); }

void Image::BuildSliced(UiMesh& mesh) const {
    const auto& s = activeSprite();
    const SpriteBorder& b = s->border();
    if (b.empty()) {
        BuildSimple(mesh);
        return;
    }
    const Rect r = DrawingRect(false);
    const float ppu = pixelsPerUnit() * pixelsPerUnitMultiplier;
    const SpriteBorder units = BorderInUnits(b, ppu, {r.width, r.height});
    const float left = units.left, right = units.right, bottom = units.bottom, top = units.top;
    const Rect uv = SpriteUv();
    const Rect& sr = s->rect();
    // Four cut lines in each direction bound three columns and three rows; cell (col, row) reaches
    // from entry col to col + 1 and from row to row + 1.
    const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
    // Texture cuts come from the border in sprite pixels, not from the units used for positions. A
    // left border of 15 on a 60 pixel sprite covering 0.5 of the texture cuts 0.125 in.
    const float us[4] = {uv.xMin(), uv.xMin() + b.left / sr.width * uv.width, uv.xMax() - b.right / sr.width * uv.width,
                         uv.xMax()};
    const float vs[4] = {uv.yMin(), uv.yMin() + b.bottom / sr.height * uv.height,
                         uv.yMax() - b.top / sr.height * uv.height, uv.yMax()};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (!fillCenter && row == 1 && col == 1) continue;
            mesh.AddQuad(Rect::MinMaxRect(xs[col], ys[row], xs[col + 1], ys[row + 1]),
                         Rect::MinMaxRect(us[col], vs[row], us[col + 1], vs[row + 1]), color);
        }
}

void Image::BuildTiled(UiMesh& mesh) const {
    const auto& s = activeSprite();
    const SpriteBorder& b = s->border();
    const Rect r = DrawingRect(false);
    const float ppu = pixelsPerUnit() * pixelsPerUnitMultiplier;
    const Rect& sr = s->rect();
    const Rect uv = SpriteUv();
    const SpriteBorder units = BorderInUnits(b, ppu, {r.width, r.height});
    const float left = units.left, right = units.right, bottom = units.bottom, top = units.top;
    // The repeated piece is the sprite without its borders: 64 pixels with 8 on either side at 2
    // pixels per unit make a tile of 24 units.
    float tileW = (sr.width - b.left - b.right) / ppu, tileH = (sr.height - b.bottom - b.top) / ppu;
    if (!(tileW > 0.0f) || !(tileH > 0.0f)) {
        BuildSliced(mesh);
        return;
    }
    const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
    const float us[4] = {uv.xMin(), uv.xMin() + b.left / sr.width * uv.width, uv.xMax() - b.right / sr.width * uv.width,
                         uv.xMax()};
    const float vs[4] = {uv.yMin(), uv.yMin() + b.bottom / sr.height * uv.height,
                         uv.yMax() - b.top / sr.height * uv.height, uv.yMax()};
    const float innerW = xs[2] - xs[1], innerH = ys[2] - ys[1];
    if (innerW > 0.0f && innerH > 0.0f && (innerW / tileW) * (innerH / tileH) > kMaxTiles) {
        // Growing both sides by the square root divides the count by the whole excess: 128 by 128
        // tiles are 4 times the limit, so tiles double in size and 64 by 64 remain.
        const float grow = std::sqrt((innerW / tileW) * (innerH / tileH) / kMaxTiles);
        tileW *= grow;
        tileH *= grow;
    }
    // Each cell of the 9-slice: the corners as they are, the edges and the middle repeated
    // along the directions they stretch in, the last tile cut short (uv cut with it).
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (!fillCenter && row == 1 && col == 1) continue;
            const float x0 = xs[col], x1 = xs[col + 1], y0 = ys[row], y1 = ys[row + 1];
            if (!(x1 > x0) || !(y1 > y0)) continue;
            // Outside the middle column or row the step is the whole cell, so that loop runs once
            // and the piece is stretched to fit, not repeated.
            const float stepX = col == 1 ? tileW : x1 - x0, stepY = row == 1 ? tileH : y1 - y0;
            // The small margin keeps rounding in the added steps from producing one more, nearly
            // empty tile.
            for (float y = y0; y < y1 - 1e-4f; y += stepY) {
                const float h = std::fmin(stepY, y1 - y);
                for (float x = x0; x < x1 - 1e-4f; x += stepX) {
                    const float w = std::fmin(stepX, x1 - x);
                    // Tiles of 24 units over 60 have widths 24, 24 and 12; the last samples half
                    // of the middle's uv width, so its scale matches the others.
                    const float u1 = us[col] + (us[col + 1] - us[col]) * (w / stepX);
                    const float v1 = vs[row] + (vs[row + 1] - vs[row]) * (h / stepY);
                    mesh.AddQuad({x, y, w, h}, Rect::MinMaxRect(us[col], vs[row], u1, v1), color);
                }
            }
        }
}

void Image::BuildFilled(UiMesh& mesh) const {
    const float amount = Mathf::Clamp01(fillAmount);
    if (!(amount > 0.0f)) return;
    const Rect r = DrawingRect(preserveAspect);
    const Rect uv = SpriteUv();
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Rect area = r, part = uv;
        if (fillMethod == FillMethod::Horizontal) {
            // Area and uv shrink by the same share, so the sprite is uncovered instead of
            // squeezed: 0.25 of a 200 wide image draws 50 units with a quarter of the texture.
            // Origin 1 keeps the far side, other values the near one.
            area.width = r.width * amount;
            part.width = uv.width * amount;
            if (fillOrigin == 1) {
                area.x = r.xMax() - area.width;
                part.x = uv.xMax() - part.width;
            }
        } else {
            area.height = r.height * amount;
            part.height = uv.height * amount;
            if (fillOrigin == 1) {
                area.y = r.yMax() - area.height;
                part.y = uv.yMax() - part.height;
            }
        }
        mesh.AddQuad(area, part, color);
        return;
    }
    Vector2 center;
    float start = 0.0f, total = 360.0f;
    // Angles grow counter-clockwise, so a clockwise fill has a negative sweep.
    const float turn = fillClockwise ? -1.0f : 1.0f;
    // Brings any authored value into 0 to 3 for the tables below; -1 leaves remainder -1 and
    // becomes 3.
    const int origin = ((fillOrigin % 4) + 4) % 4;
    if (fillMethod == FillMethod::Radial360) {
        static constexpr float kStarts[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
        center = r.center();
        start = kStarts[origin];
    } else if (fillMethod == FillMethod::Radial180) {
        // Around the middle of an edge, starting along the edge and sweeping over the inside.
        const Vector2 mids[4] = {{r.center().x, r.yMin()}, {r.xMin(), r.center().y}, {r.center().x, r.yMax()},
                                 {r.xMax(), r.center().y}};
        static constexpr float kInward[4] = {90.0f, 0.0f, -90.0f, 180.0f};
        center = mids[origin];
        // The start lies a quarter turn back from the inward direction. At the bottom edge,
        // clockwise, that is 90 + 90 = 180: the fill begins towards the left, passes straight up
        // and ends at the right.
        start = kInward[origin] - turn * 90.0f;
        total = 180.0f;
    } else {
        const Vector2 corners[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
        static constexpr float kInward[4] = {45.0f, -45.0f, -135.0f, 135.0f};
        center = corners[origin];
        // Corners run bottom left, top left, top right, bottom right. From the bottom left,
        // clockwise, the start is 45 + 45 = 90, up the left edge, and a full fill ends along the
        // bottom.
        start = kInward[origin] - turn * 45.0f;
        total = 90.0f;
    }
    std::vector<Vector2> fan;
    SweptFan(r, center, start, turn * total * amount, fan);
    if (fan.size() < 3) return;
    // Uv is mapped from the full rectangle, so the sprite stays in place as the amount changes.
    // The triangles share the hub, each reusing the previous rim vertex.
    const uint32_t hub = mesh.AddVertex(fan[0], MapUv(fan[0], r, uv), color);
    uint32_t previous = mesh.AddVertex(fan[1], MapUv(fan[1], r, uv), color);
    for (size_t i = 2; i < fan.size(); ++i) {
        const uint32_t next = mesh.AddVertex(fan[i], MapUv(fan[i], r, uv), color);
        mesh.AddTriangle(hub, previous, next);
        previous = next;
    }
}

float Image::preferredWidth() const {
    const auto& s = activeSprite();
    if (!s) return 0.0f;
    const float ppu = pixelsPerUnit();
    // Sliced and tiled images can stretch or repeat their middle, so they ask only for room for
    // their borders; the others ask for the sprite's own size.
    if (type == ImageType::Sliced || type == ImageType::Tiled) return (s->border().left + s->border().right) / ppu;
    return s->rect().width / ppu;
}

float Image::preferredHeight() const {
    const auto& s = activeSprite();
    if (!s) return 0.0f;
    const float ppu = pixelsPerUnit();
    if (type == ImageType::Sliced || type == ImageType::Tiled) return (s->border().bottom + s->border().top) / ppu;
    return s->rect().height / ppu;
}

}  // namespace engine
