/*
 * Checks the strips that LineRenderer draws by stepping a frame and reading the vertices a
 * recorder captured. Each segment between two points becomes a quad of four vertices, in pixels
 * with y counting downwards. The tests share a surface of 100 by 200 and a camera of size 5, so
 * one unit is 20 pixels.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/line_renderer.h"
#include "tests/engine/render/render_test_support.h"

using namespace engine;

namespace {

class LineTest : public render_test::RenderTest {
protected:
    LineRenderer* MakeLine(std::vector<Vector3> points) {
        auto* line = GameObject::Create("line")->AddComponent<LineRenderer>();
        line->SetPositions(points);
        return line;
    }
};

TEST_F(LineTest, AStraightLineIsAStripOfItsWidthBlendingColourAlongIt) {
    DrawRecorder& recorder = UseRecorder(100, 200);
    MakeCamera(5);  // 20 pixels per unit, origin at (50, 100)
    auto* line = MakeLine({{-1, 0, 0}, {1, 0, 0}});
    // Half a unit is 10 pixels, split evenly about the line at y = 100, hence 95 and 105.
    line->SetWidth(0.5f, 0.5f);
    line->SetColors(Color::red(), Color::blue());
    Step();
    ASSERT_EQ(recorder.draws().size(), 1u);
    const auto& d = recorder.draws()[0];
    EXPECT_EQ(d.texture, nullptr);
    ASSERT_EQ(d.vertices.size(), 4u);
    for (const DrawVertex& v : d.vertices) {
        EXPECT_TRUE(v.x == 30.0f || v.x == 70.0f);
        EXPECT_TRUE(v.y == 95.0f || v.y == 105.0f);
        EXPECT_EQ(v.x == 30.0f ? v.r : v.b, 255) << "red at the start, blue at the end";
    }
}

TEST_F(LineTest, ACornerIsMitredSoTheStripKeepsItsWidthOnBothLegs) {
    DrawRecorder& recorder = UseRecorder(100, 200);
    MakeCamera(5);
    // The path turns left with a half width of 0.1, so its outer side runs below the first leg and
    // right of the second; those two sides meet at (0.1, -0.1).
    auto* line = MakeLine({{-1, 0, 0}, {0, 0, 0}, {0, 1, 0}});
    line->SetWidth(0.2f, 0.2f);
    Step();
    ASSERT_EQ(recorder.draws().size(), 1u);
    const auto& d = recorder.draws()[0];
    ASSERT_EQ(d.vertices.size(), 8u);  // two quads
    // The corner's outer vertex sits diagonally at (0.1, -0.1) units: pixel (52, 102).
    bool outer = false;
    for (const DrawVertex& v : d.vertices) outer = outer || (std::fabs(v.x - 52) < 1e-3f && std::fabs(v.y - 102) < 1e-3f);
    EXPECT_TRUE(outer);
}

TEST_F(LineTest, LocalSpaceLinesMoveWithTheirTransformAndShortLinesDrawNothing) {
    DrawRecorder& recorder = UseRecorder(100, 200);
    MakeCamera(5);
    auto* line = MakeLine({{0, 0, 0}, {1, 0, 0}});
    line->useWorldSpace = false;
    line->transform()->SetPosition({1, 1, 0});
    // The points span x from 0 to 1 and the transform adds 1, which puts the centre at 1.5.
    EXPECT_NEAR(line->bounds().center().x, 1.5f, 1e-5f);
    // A single point makes no segment, so the one draw counted below belongs to the other line.
    auto* single = MakeLine({{0, 0, 0}});
    Step();
    EXPECT_EQ(recorder.draws().size(), 1u);
    EXPECT_FALSE(single->isVisible());
}

TEST_F(LineTest, ATiledTextureRepeatsEveryUnitWithUvInRange) {
    DrawRecorder& recorder = UseRecorder(100, 200);
    MakeCamera(5);
    auto* line = MakeLine({{-1.25f, 0, 0}, {1.25f, 0, 0}});
    line->texture = Texture2D::Create(4, 4);
    line->textureMode = LineTextureMode::Tile;
    Step();
    ASSERT_EQ(recorder.draws().size(), 1u);
    for (const DrawVertex& v : recorder.draws()[0].vertices) {
        // Distance from the start in units, less u, must be a whole number of repeats. At the far
        // end, 2.5 units along, u = 0.5 leaves 2. At a tile seam u may be 0 or 1, and both pass.
        const float units = (v.x - 25.0f) / 20.0f - v.u;  // x = 25 px at the start
        EXPECT_NEAR(units, std::round(units), 1e-4f);
    }
}

}  // namespace
