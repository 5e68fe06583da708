/*
 * Checks the triangles an image builds for its filled, sliced and aspect-preserving modes. Each
 * test sets properties on one image and asks it for its mesh directly, without running a frame.
 * The mesh is then measured by total area, by whether chosen points are covered, and by its vertex
 * positions and texture coordinates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/render/convex_clip.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;

namespace {

class ImageGeometryTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas_ = MakeCanvas();
        // 100 x 100 around its pivot: local x and y run from -50 to 50.
        image_ = MakeImage("Image", canvas_->transform(), {0, 0}, {100, 100});
    }

    // All sprites use 100 pixels per unit and cover their whole texture; the border, when given,
    // is in pixels.
    static std::shared_ptr<Sprite> MakeSprite(int w, int h, SpriteBorder border = {}) {
        auto texture = Texture2D::Create(w, h);
        return Sprite::Create(texture, Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), {0.5f, 0.5f}, 100.0f,
                              border);
    }

    UiMesh Mesh() {
        UiMesh mesh;
        image_->PopulateMesh(mesh);
        return mesh;
    }

    // Half the cross product of two edges is a triangle's area. The absolute value makes the
    // winding irrelevant, and overlapping triangles are counted twice, so a mesh that covers
    // itself shows up as too large.
    static float Area(const UiMesh& m) {
        float area = 0.0f;
        // Written as i + 2 < size because the size is unsigned: size - 2 would wrap around on an
        // empty mesh.
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const Vector2 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                          c = m.vertices[m.indices[i + 2]].position;
            area += std::fabs(clip::Cross(b - a, c - a)) * 0.5f;
        }
        return area;
    }

    // A point is inside a triangle when it lies on the same side of all three edges, whichever way
    // the triangle winds.
    static bool Covers(const UiMesh& m, Vector2 p) {
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const Vector2 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                          c = m.vertices[m.indices[i + 2]].position;
            const float d1 = clip::Cross(b - a, p - a), d2 = clip::Cross(c - b, p - b), d3 = clip::Cross(a - c, p - c);
            const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
            // Mixed signs mean the point is outside. A zero belongs to neither sign, so a point on
            // an edge counts as covered.
            if (!(neg && pos)) return true;
        }
        return false;
    }

    Canvas* canvas_ = nullptr;
    Image* image_ = nullptr;
};

TEST_F(ImageGeometryTest, FilledImagesCoverThePartTheirFillSettingsDescribe) {
    struct Case {
        const char* what;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float area;
        std::vector<Vector2> covered, uncovered;
    };
    // The square is 100 x 100, so the area is the filled share of 10000. The points tell apart
    // fills of equal area: an eighth turn clockwise from the bottom gives the triangle (0, 0), (0,
    // -50), (-50, -50), which holds (-10, -40) but not (-40, -10).
    const Case cases[] = {
        {"half a bar from the left", FillMethod::Horizontal, 0, true, 0.5f, 5000, {{-25, 0}}, {{25, 0}}},
        {"30% from the right", FillMethod::Horizontal, 1, true, 0.3f, 3000, {{35, 10}}, {{15, 10}}},
        {"a quarter from the bottom", FillMethod::Vertical, 0, true, 0.25f, 2500, {{0, -30}}, {{0, -20}}},
        {"a quarter from the top", FillMethod::Vertical, 1, true, 0.25f, 2500, {{0, 30}}, {{0, 20}}},
        {"radial quarter from the bottom, clockwise", FillMethod::Radial360, 0, true, 0.25f, 2500,
         {{-25, -25}, {-45, -5}, {-5, -45}}, {{25, -25}, {-25, 25}, {25, 25}}},
        {"radial quarter from the top, clockwise", FillMethod::Radial360, 2, true, 0.25f, 2500, {{25, 25}},
         {{-25, 25}, {25, -25}, {-25, -25}}},
        {"radial quarter from the bottom, anticlockwise", FillMethod::Radial360, 0, false, 0.25f, 2500, {{25, -25}},
         {{-25, -25}, {25, 25}}},
        {"radial eighth", FillMethod::Radial360, 0, true, 0.125f, 1250, {{-10, -40}}, {{-40, -10}, {10, -40}}},
        {"radial half", FillMethod::Radial360, 0, true, 0.5f, 5000, {{-25, 40}, {-25, -40}}, {{25, 0}}},
        {"radial full", FillMethod::Radial360, 0, true, 1.0f, 10000, {{45, -45}, {-45, 45}, {0, 0}}, {}},
        {"half a semicircle fill from the bottom", FillMethod::Radial180, 0, true, 0.5f, 5000, {{-25, 0}}, {{25, 0}}},
        {"half a corner fill from the bottom-left", FillMethod::Radial90, 0, true, 0.5f, 5000, {{-40, 40}},
         {{40, -40}}},
        {"empty", FillMethod::Radial360, 0, true, 0.0f, 0, {}, {{0, 0}}},
    };
    image_->sprite = MakeSprite(10, 10);
    image_->type = ImageType::Filled;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        image_->fillMethod = c.method;
        image_->fillOrigin = c.origin;
        image_->fillClockwise = c.clockwise;
        image_->fillAmount = c.amount;
        const UiMesh mesh = Mesh();
        // Area and points work together: the area finds missing or doubled parts, the points find
        // a fill on the wrong side.
        EXPECT_NEAR(Area(mesh), c.area, 0.5f);
        for (Vector2 p : c.covered) EXPECT_TRUE(Covers(mesh, p)) << "(" << p.x << ", " << p.y << ") is filled";
        for (Vector2 p : c.uncovered) EXPECT_FALSE(Covers(mesh, p)) << "(" << p.x << ", " << p.y << ") is empty";
        // The sprite is laid over the whole rectangle, filled or not: uv follow position.
        for (const MeshVertex& v : mesh.vertices) {
            // Position -50..50 maps to 0..1, so an edge cut at x = 20 must have u = 0.7; a fill
            // that squeezed the sprite would fail here.
            EXPECT_NEAR(v.uv.x, (v.position.x + 50) / 100, 1e-4f);
            EXPECT_NEAR(v.uv.y, (v.position.y + 50) / 100, 1e-4f);
        }
    }
}

TEST_F(ImageGeometryTest, SlicedImagesKeepTheSpriteBorderAtItsSize) {
    // 30 x 30 pixels with a 10 pixel border, at the canvas's 100 pixels per unit: 10 UI units.
    image_->sprite = MakeSprite(30, 30, SpriteBorder{10, 10, 10, 10});
    image_->type = ImageType::Sliced;
    image_->rectTransform()->SetSizeDelta({200, 100});
    UiMesh mesh = Mesh();
    // Three columns by three rows, each cell two triangles with six indices.
    EXPECT_EQ(mesh.indices.size(), 9u * 6u);
    std::set<float> xs, us;
    for (const MeshVertex& v : mesh.vertices) {
        xs.insert(v.position.x);
        // Rounded to steps of 1/300, so tiny float differences around one and two thirds fall
        // together into one set entry. The expected values go through the same rounding, as a set
        // compares exactly.
        us.insert(std::round(v.uv.x * 300.0f) / 300.0f);
    }
    EXPECT_EQ(xs, (std::set<float>{-100, -90, 90, 100}));
    EXPECT_EQ(us, (std::set<float>{0.0f, std::round(1.0f / 3.0f * 300.0f) / 300.0f, std::round(2.0f / 3.0f * 300.0f) / 300.0f, 1.0f}));
    EXPECT_NEAR(Area(mesh), 200 * 100, 0.5f);

    image_->fillCenter = false;
    mesh = Mesh();
    // Without the centre cell the eight cells of the frame remain.
    EXPECT_EQ(mesh.indices.size(), 8u * 6u);
    EXPECT_FALSE(Covers(mesh, {0, 0}));

    // Narrower than its two borders: they shrink together and meet in the middle.
    image_->fillCenter = true;
    // The borders need 10 + 10 = 20 but have 15, so each shrinks by 0.75 to 7.5. The middle column
    // has no width left, and three distinct x values remain instead of four.
    image_->rectTransform()->SetSizeDelta({15, 100});
    mesh = Mesh();
    xs.clear();
    for (const MeshVertex& v : mesh.vertices) xs.insert(v.position.x);
    EXPECT_EQ(xs, (std::set<float>{-7.5f, 0.0f, 7.5f}));
}

TEST_F(ImageGeometryTest, PreserveAspectFitsTheSpriteInsideTheRectangle) {
    // 20 x 10 grows by the smaller of 100 / 20 and 100 / 10, which is 5, to 100 x 50: full width,
    // y from -25 to 25.
    image_->sprite = MakeSprite(20, 10);
    image_->preserveAspect = true;
    UiMesh mesh = Mesh();
    // Starting values far outside any real position, so the first vertex replaces both.
    float ymin = 1e9f, ymax = -1e9f;
    for (const MeshVertex& v : mesh.vertices) {
        ymin = std::fmin(ymin, v.position.y);
        ymax = std::fmax(ymax, v.position.y);
    }
    EXPECT_NEAR(ymin, -25, 1e-4f);
    EXPECT_NEAR(ymax, 25, 1e-4f);
    EXPECT_NEAR(Area(mesh), 5000, 0.5f);
    // The preferred size comes from the sprite, 20 pixels wide, and not from the 100 unit
    // rectangle it is fitted into.
    EXPECT_NEAR(image_->preferredWidth(), 20, 1e-4f) << "the sprite's size in UI units";
}

}  // namespace
