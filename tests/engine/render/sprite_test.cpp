/*
 * Checks a sprite's mesh, bounds and refusals on their own, then how a renderer turns that mesh
 * into drawn vertices. The drawing tests set up a surface and a camera, place a sprite and render
 * it. Those on the recorder read vertex positions and texture coordinates at 20 pixels per unit;
 * the seam test reads blended pixels from the software surface. DrawnArea adds up what was drawn,
 * which shows whether cutting a sprite into pieces loses or repeats some of it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/quaternion.h"
#include "engine/render/convex_clip.h"
#include "tests/engine/render/render_test_support.h"

using namespace engine;

namespace {

// Sums triangle areas in square pixels, half the absolute cross product each. Winding does not
// matter, and an overlap counts twice, so a doubled piece raises the sum as surely as a lost one
// lowers it.
float DrawnArea(const DrawRecorder::Draw& d) {
    float sum = 0;
    for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
        const DrawVertex& a = d.vertices[static_cast<size_t>(d.indices[i])];
        const DrawVertex& b = d.vertices[static_cast<size_t>(d.indices[i + 1])];
        const DrawVertex& c = d.vertices[static_cast<size_t>(d.indices[i + 2])];
        sum += std::fabs(clip::Cross({b.x - a.x, b.y - a.y}, {c.x - a.x, c.y - a.y})) * 0.5f;
    }
    return sum;
}

TEST(Sprite, ANewSpritesMeshIsItsRectInTheOrderTheGameRewritesIt) {
    auto s = Sprite::Create(Texture2D::Create(100, 50), Rect(0, 0, 100, 50), {0.5f, 0.5f}, 100.0f);
    ASSERT_TRUE(s);
    // Vertices are in pixels from the rect's bottom-left corner: top left, bottom right, top
    // right, bottom left. The two triangles share the diagonal 0-1, so an override that keeps
    // these indices must keep this order.
    EXPECT_EQ(s->vertices(), (std::vector<Vector2>{{0, 50}, {100, 0}, {100, 50}, {0, 0}}));
    EXPECT_EQ(s->triangles(), (std::vector<uint16_t>{0, 1, 2, 1, 0, 3}));
    const Aabb2D b = s->bounds();
    EXPECT_EQ(b.min, Vector2(-0.5f, -0.25f));
    EXPECT_EQ(b.max, Vector2(0.5f, 0.25f));
}

TEST(Sprite, OverrideGeometryRefusesIndicesThatNameNoVertex) {
    auto s = Sprite::Create(Texture2D::Create(4, 4), Rect(0, 0, 4, 4));
    const uint32_t version = s->geometryVersion();
    LogCapture log;
    const std::vector<Vector2> three = {{0, 0}, {4, 0}, {0, 4}};
    // Three vertices allow indices 0 to 2, so 3 is refused; the next call has no whole triangle. A
    // refusal must leave both the old mesh and its version alone.
    EXPECT_FALSE(s->OverrideGeometry(three, std::vector<uint16_t>{0, 1, 3}));
    EXPECT_FALSE(s->OverrideGeometry(three, std::vector<uint16_t>{0, 1}));
    EXPECT_EQ(s->vertices().size(), 4u);
    EXPECT_EQ(s->geometryVersion(), version);
    EXPECT_TRUE(s->OverrideGeometry(three, std::vector<uint16_t>{0, 1, 2}));
    EXPECT_NE(s->geometryVersion(), version);
}

TEST(Sprite, ItsBoundsFollowAnOverriddenMeshAndStayWhenAnOverrideIsRefused) {
    // 100 pixels a unit, pivot at the rect's centre (50, 25).
    auto s = Sprite::Create(Texture2D::Create(100, 50), Rect(0, 0, 100, 50), {0.5f, 0.5f}, 100.0f);
    const std::vector<Vector2> beyond = {{-50, 0}, {150, 0}, {50, 125}};
    ASSERT_TRUE(s->OverrideGeometry(beyond, std::vector<uint16_t>{0, 1, 2}));
    // Each corner is (pixel - pivot) / 100: (-50 - 50) / 100 = -1 and (0 - 25) / 100 = -0.25,
    // while the top is (125 - 25) / 100 = 1.
    EXPECT_EQ(s->bounds().min, Vector2(-1.0f, -0.25f));
    EXPECT_EQ(s->bounds().max, Vector2(1.0f, 1.0f));
    LogCapture log;
    EXPECT_FALSE(s->OverrideGeometry(std::vector<Vector2>{{0, 0}}, std::vector<uint16_t>{0, 1, 2}));
    EXPECT_EQ(s->bounds().max, Vector2(1.0f, 1.0f));
}

TEST(Sprite, CreateRefusesARectOutsideTheTexture) {
    LogCapture log;
    EXPECT_FALSE(Sprite::Create(Texture2D::Create(4, 4), Rect(2, 2, 4, 4)));
    // The rect fits here; the zero pixels per unit, a divisor when pixels become units, is what
    // gets refused.
    EXPECT_FALSE(Sprite::Create(Texture2D::Create(4, 4), Rect(0, 0, 4, 4), {0.5f, 0.5f}, 0.0f));
    EXPECT_FALSE(Sprite::Create(nullptr, Rect(0, 0, 4, 4)));
}

class SpriteDrawing : public render_test::RenderTest {};

TEST_F(SpriteDrawing, MeshOverrideVerticesAreSpritePixelsThroughPivotAndPixelsPerUnit) {
    DrawRecorder& recorder = UseRecorder(100, 200);
    MakeCamera(5);  // 20 pixels per unit, world origin at pixel (50, 100)
    auto sprite = Sprite::Create(Texture2D::Create(100, 100), Rect(0, 0, 100, 100), {0.5f, 0.5f}, 100.0f);
    // The game's water strip: [0] (0, a), [1] (100, 0), [2] (100, b), [3] (0, 0), kept triangles.
    const std::vector<Vector2> strip = {{0, 80}, {100, 0}, {100, 60}, {0, 0}};
    ASSERT_TRUE(sprite->OverrideGeometry(strip, sprite->triangles()));
    MakeSprite("water", sprite);
    Step();
    ASSERT_EQ(recorder.draws().size(), 1u);
    const auto& d = recorder.draws()[0];
    ASSERT_EQ(d.vertices.size(), 4u);
    // Pixel (0, 80) is local (-0.5, 0.3): screen (40, 94); its uv is (0, 0.8) from the bottom,
    // which the backend counts from the top.
    EXPECT_FLOAT_EQ(d.vertices[0].x, 40.0f);
    // Screen y grows downwards: 0.3 units up is 6 pixels, and 100 - 6 = 94.
    EXPECT_FLOAT_EQ(d.vertices[0].y, 94.0f);
    EXPECT_FLOAT_EQ(d.vertices[0].u, 0.0f);
    EXPECT_NEAR(d.vertices[0].v, 0.2f, 1e-6f);
    // A trapezoid 1 unit wide, 0.8 and 0.6 high: 0.7 square units = 280 square pixels.
    EXPECT_NEAR(DrawnArea(d), 280.0f, 1e-2f);
}

TEST_F(SpriteDrawing, VerticesOutsideTheRectAreDrawnWithTheEdgeTexelsAndUvStaysInRange) {
    DrawRecorder& recorder = UseRecorder(100, 200);
    MakeCamera(5);
    auto sprite = Sprite::Create(Texture2D::Create(100, 100), Rect(0, 0, 100, 100), {0.5f, 0.5f}, 100.0f);
    const std::vector<Vector2> tall = {{0, 0}, {100, 0}, {100, 250}, {0, 250}};
    // The upper vertices sit at pixel 250 of a 100-pixel rect; their plain v would be 1 - 2.5 =
    // -1.5, outside the range checked below.
    ASSERT_TRUE(sprite->OverrideGeometry(tall, std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    MakeSprite("tall", sprite);
    Step();
    ASSERT_EQ(recorder.draws().size(), 1u);
    const auto& d = recorder.draws()[0];
    for (const DrawVertex& v : d.vertices) {
        EXPECT_GE(v.u, 0.0f);
        EXPECT_LE(v.u, 1.0f);
        EXPECT_GE(v.v, 0.0f);
        EXPECT_LE(v.v, 1.0f);
    }
    EXPECT_NEAR(DrawnArea(d), 20.0f * 50.0f, 1e-1f) << "nothing is lost: 1 x 2.5 units";
}

TEST_F(SpriteDrawing, UvRepeatTilesTheTextureAcrossTheSprite) {
    DrawRecorder& recorder = UseRecorder(100, 200);
    MakeCamera(5);
    auto* r = MakeSprite("wave", SolidSprite(Color::white(), 4, 4.0f));
    r->uvRepeat = {2.5f, 1.0f};
    Step();
    ASSERT_EQ(recorder.draws().size(), 1u);
    const auto& d = recorder.draws()[0];
    // The sprite is 20 pixels wide from x = 40, so each tile is 8 pixels: every vertex sits at
    // a whole number of tiles plus its own u.
    for (const DrawVertex& v : d.vertices) {
        // At x = 48 a vertex ends tile 0 with u = 1 or starts tile 1 with u = 0, and both give a
        // whole number. At the right end, x = 60, the last half tile has u = 0.5: 2.5 - 0.5 = 2.
        const float tiles = (v.x - 40.0f) / 8.0f - v.u;
        EXPECT_NEAR(tiles, std::round(tiles), 1e-4f) << "at x " << v.x << " u " << v.u;
        EXPECT_GE(std::round(tiles), 0.0f);
        EXPECT_LE(std::round(tiles), 2.0f);
    }
    EXPECT_NEAR(DrawnArea(d), 400.0f, 1e-2f);
}

TEST_F(SpriteDrawing, TilesMeetWithoutSeamsOnTheSoftwareRenderer) {
    UseSoftwareSurface(400, 400);
    Camera* cam = MakeCamera(5);
    cam->backgroundColor = Color::black();
    auto* r = MakeSprite("tiles", SolidSprite(Color{1, 1, 1, 0.5f}, 4, 0.4f));  // 10 x 10 units
    // Fractional repeats and the 11 degree turn make tile edges cross pixels at varying places,
    // where a shared edge could be drawn twice or missed.
    r->uvRepeat = {37.3f, 29.1f};
    r->transform()->SetRotation(Quaternion::Euler(0, 0, 11));
    auto screen = RenderAndCapture();
    ASSERT_TRUE(screen);
    // The centre 6 x 6 units lie inside the turned sprite: every pixel blended exactly once.
    int wrong = 0;
    for (int y = 80; y < 320; ++y)
        for (int x = 80; x < 320; ++x) {
            const Color32 p = screen->GetPixel32(x, y);
            // One blend gives 127 or 128, as 0.5 * 255 lies between; a second would give about 191
            // and none 0. The corners of the checked square are 4.24 units from the centre, within
            // the sprite's 5.
            if (p.r < 127 || p.r > 128) ++wrong;
        }
    EXPECT_EQ(wrong, 0) << "pixels on a seam between tiles";
}

TEST_F(SpriteDrawing, SlicedSpritesKeepTheirBorderAndStretchTheMiddle) {
    DrawRecorder& recorder = UseRecorder(100, 200);
    MakeCamera(5);  // 20 pixels per unit
    auto texture = Texture2D::Create(30, 30);
    auto sprite = Sprite::Create(texture, Rect(0, 0, 30, 30), {0.5f, 0.5f}, 10.0f, SpriteBorder{10, 10, 10, 10});
    auto* r = MakeSprite("panel", sprite);
    r->drawMode = SpriteDrawMode::Sliced;
    // The borders take 1 unit on each side, so the middle column stretches from 1 unit to 2 while
    // the middle row keeps its 1.
    r->size = {4, 3};
    Step();
    ASSERT_EQ(recorder.draws().size(), 1u);
    const auto& d = recorder.draws()[0];
    // A 3 x 3 grid of cells, two triangles or six indices to a cell.
    EXPECT_EQ(d.indices.size(), 9u * 6u);
    float minX = 1e9f, maxX = -1e9f;
    std::vector<float> columnEdges;
    for (const DrawVertex& v : d.vertices) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        if (v.u > 0.33f && v.u < 0.34f) columnEdges.push_back(v.x);
    }
    EXPECT_FLOAT_EQ(maxX - minX, 80.0f);
    ASSERT_FALSE(columnEdges.empty());
    for (float x : columnEdges) EXPECT_FLOAT_EQ(x - minX, 20.0f) << "the left border stays 1 unit wide";
}

TEST_F(SpriteDrawing, TiledSpritesRepeatTheirMiddleInsteadOfStretchingIt) {
    DrawRecorder& recorder = UseRecorder(100, 200);
    MakeCamera(5);  // 20 pixels per unit
    auto sprite = Sprite::Create(Texture2D::Create(30, 30), Rect(0, 0, 30, 30), {0.5f, 0.5f}, 10.0f,
                                 SpriteBorder{10, 10, 10, 10});
    auto* r = MakeSprite("tiles", sprite);
    r->drawMode = SpriteDrawMode::Tiled;
    r->size = {4.5f, 3};  // a middle 2.5 units wide: the 1-unit middle of the sprite 2.5 times
    Step();
    ASSERT_EQ(recorder.draws().size(), 1u);
    float minX = 1e9f;
    for (const DrawVertex& v : recorder.draws()[0].vertices) minX = std::min(minX, v.x);
    // In the middle column every vertex sits a whole number of 20-pixel tiles past the left
    // border (x = minX + 20), plus its own position in the sprite's middle third.
    int middle = 0;
    for (const DrawVertex& v : recorder.draws()[0].vertices) {
        // The middle runs from 20 to 70 pixels past minX, 2.5 tiles of 20. Vertices on its two
        // ends are skipped because border cells meet it there.
        if (v.x <= minX + 20.0f + 1e-3f || v.x >= minX + 70.0f - 1e-3f) continue;
        ++middle;
        // The middle third of u, 1/3 to 2/3, is scaled to 0 to 1. At 40 pixels past minX, u = 1/3
        // gives 1 - 0 = 1 and u = 2/3 gives 1 - 1 = 0.
        const float tiles = (v.x - minX - 20.0f) / 20.0f - (v.u - 1.0f / 3.0f) * 3.0f;
        EXPECT_NEAR(tiles, std::round(tiles), 1e-3f) << "at x " << v.x << " u " << v.u;
    }
    EXPECT_GT(middle, 0);
}

TEST_F(SpriteDrawing, FlipMirrorsAboutThePivot) {
    DrawRecorder& recorder = UseRecorder(100, 200);
    MakeCamera(5);
    auto sprite = Sprite::Create(Texture2D::Create(10, 10), Rect(0, 0, 10, 10), {0, 0}, 10.0f);  // pivot bottom-left
    auto* r = MakeSprite("s", sprite);
    r->flipX = true;
    Step();
    ASSERT_EQ(recorder.draws().size(), 1u);
    float maxX = -1e9f;
    for (const DrawVertex& v : recorder.draws()[0].vertices) maxX = std::max(maxX, v.x);
    // Unflipped, the 20-pixel sprite would cover x 50 to 70; mirrored about the pivot at 50 it
    // covers 30 to 50.
    EXPECT_FLOAT_EQ(maxX, 50.0f) << "the sprite now extends left of its pivot";
    EXPECT_EQ(r->bounds().max.x, 0.0f);
}

}  // namespace
