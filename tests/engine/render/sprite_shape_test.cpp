/*
 * Checks splines and the sprite shapes drawn from them, from plain geometry to finished pixels.
 * The spline tests need no scene: they sample, evaluate and edit control points directly. The
 * fixture tests pick a surface, add a camera, build a shape with its renderer on the same object,
 * render, then read back pixels or bounds. Inside and DistanceToOutline work out separately which
 * pixels the fill should cover, so the mesh is judged against the outline and not against itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/spline.h"
#include "engine/render/sprite_shape_controller.h"
#include "engine/render/sprite_shape_renderer.h"
#include "tests/engine/render/render_test_support.h"

using namespace engine;

namespace {

// Tangents are offsets from the position, not points of their own: a left tangent of (0, 3) at (4,
// 0) puts the handle at (4, 3). The defaults make a straight-sided corner.
SplineControlPoint Point(Vector3 p, ShapeTangentMode mode = ShapeTangentMode::Linear, Vector3 left = {},
                         Vector3 right = {}) {
    SplineControlPoint c;
    c.position = p;
    c.mode = mode;
    c.leftTangent = left;
    c.rightTangent = right;
    return c;
}

TEST(Spline, SamplingPassesThroughEveryControlPointInOrder) {
    Spline s;
    s.controlPoints = {Point({-2, -2}), Point({2, -2}, ShapeTangentMode::Continuous, {-1, 0}, {1, 0}),
                       Point({2, 2}), Point({-2, 2}, ShapeTangentMode::Broken, {1, 1}, {0, -1})};
    std::vector<Vector2> samples;
    s.Sample(8, samples);
    // Curved and straight segments alike start at their control point, so every point is
    // among the samples, in point order.
    size_t next = 0;
    for (int i = 0; i < s.GetPointCount(); ++i) {
        const Vector3 want = s.GetPosition(i);
        bool found = false;
        // The increment still runs after a match, so next ends one past it and the following point
        // must turn up later in the list. A missing point uses up the samples, and the points
        // after it fail too.
        for (; next < samples.size() && !found; ++next) found = samples[next] == Vector2(want.x, want.y);
        EXPECT_TRUE(found) << "control point " << i << " is not among the samples, in order";
    }
    EXPECT_FALSE(samples.back() == samples.front()) << "a closed outline does not repeat its first point";
}

TEST(Spline, BezierSegmentsUseTheRightTangentOfTheStartAndTheLeftTangentOfTheEnd) {
    Spline s;
    s.isOpenEnded = true;
    s.controlPoints = {Point({0, 0}, ShapeTangentMode::Broken, {}, {0, 3}),
                       Point({4, 0}, ShapeTangentMode::Broken, {0, 3}, {})};
    struct Case {
        float t;
        Vector3 point;
    };
    // B(t) = 3(1-t)^2 t P1 + 3(1-t) t^2 P2 + t^3 P3 with P1 = (0,3), P2 = (4,3), P3 = (4,0).
    const Case cases[] = {{0, {0, 0}}, {0.5f, {2, 2.25f}}, {0.25f, {0.625f, 1.6875f}}, {1, {4, 0}}};
    // At t = 0.5 both middle weights are 0.375 and the last is 0.125: x = 1.5 + 0.5 = 2 and y =
    // 1.125 + 1.125 = 2.25.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const Vector3 p = s.Evaluate(0, c.t);
        EXPECT_NEAR(p.x, c.point.x, 1e-5f);
        EXPECT_NEAR(p.y, c.point.y, 1e-5f);
    }
    // Outside [0, 1] the cubic keeps going, as the game's export of tangent points expects.
    const Vector3 far = Spline::BezierPoint({0, 0}, {0, 3}, {4, 3}, {4, 0}, 2.0f);
    // At t = 2 the weights are 6, -12 and 8, so x = -48 + 32 = -16 and y = 18 - 36 = -18. Clamping
    // t to 1 would give (4, 0).
    EXPECT_NEAR(far.x, -16.0f, 1e-4f);
    EXPECT_NEAR(far.y, -18.0f, 1e-4f);
}

TEST(Spline, EditingKeepsContinuousTangentsMirrored) {
    Spline s;
    s.InsertPointAt(0, {1, 1});
    // Inserting at 0 again pushes (1, 1) up to index 1, the point the tangent calls below work on.
    s.InsertPointAt(0, {0, 0});
    EXPECT_EQ(s.GetPosition(0), Vector3(0, 0, 0));
    s.SetTangentMode(1, ShapeTangentMode::Continuous);
    s.SetRightTangent(1, {2, 1});
    EXPECT_EQ(s.GetLeftTangent(1), Vector3(-2, -1, 0));
    LogCapture log;
    // With two points, index 7 names none: the read gives a zero vector and logs, so the capture
    // has to exist first.
    EXPECT_EQ(s.GetPosition(7), Vector3());
    EXPECT_TRUE(log.Contains("outside"));
}

// Even-odd test against a closed outline.
bool Inside(Vector2 p, const std::vector<Vector2>& outline) {
    // Casts a ray from p towards +x and flips the answer at each edge it crosses. An edge counts
    // only when its ends lie on different sides of p.y, which skips horizontal edges and so keeps
    // the divisor from being zero. Starting j at the last point closes the outline.
    bool in = false;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++)
        if ((outline[i].y > p.y) != (outline[j].y > p.y) &&
            p.x < (outline[j].x - outline[i].x) * (p.y - outline[i].y) / (outline[j].y - outline[i].y) + outline[i].x)
            in = !in;
    return in;
}

// Gives the shortest distance to an edge, the closing one included. Clamping t to [0, 1] keeps the
// nearest point on the edge itself, not on the line through it. Neighbouring points must differ,
// since the squared edge length is the divisor; an empty outline gives infinity.
float DistanceToOutline(Vector2 p, const std::vector<Vector2>& outline) {
    float best = INFINITY;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const Vector2 a = outline[j], ab = outline[i] - outline[j];
        const float t = std::clamp(Vector2::Dot(p - a, ab) / Vector2::Dot(ab, ab), 0.0f, 1.0f);
        best = std::fmin(best, Vector2::Distance(p, a + ab * t));
    }
    return best;
}

class SpriteShapeTest : public render_test::RenderTest {
protected:
    // A closed square outline, 6 x 6 units, with a red edge sprite and a white fill tinted
    // blue by the renderer.
    SpriteShapeController* MakeShape() {
        auto* go = GameObject::Create("Level");
        auto* c = go->AddComponent<SpriteShapeController>();
        c->spline.controlPoints = {Point({-3, -3}), Point({3, -3}), Point({3, 3}), Point({-3, 3})};
        c->edgeSprite = SolidSprite(Color::red(), 4, 4.0f);  // 1 x 1 unit tiles
        c->edgeHeight = 1.0f;
        c->fillTexture = Texture2D::Create(8, 8);
        c->fillPixelsPerUnit = 8.0f;
        auto* r = go->AddComponent<SpriteShapeRenderer>();
        r->sortingLayerName = "Level";
        // The tint multiplies fill and edge alike: white becomes (128, 128, 255) and red (128, 0,
        // 0).
        r->color = Color{0.5f, 0.5f, 1, 1};
        return c;
    }
};

TEST_F(SpriteShapeTest, AnOutlineRendersItsEdgeOverItsFill) {
    UseSoftwareSurface(100, 100);
    MakeCamera(5);
    MakeShape();
    auto screen = RenderAndCapture();
    ASSERT_TRUE(screen);
    // A half height of 5 over 100 pixels makes 10 pixels per unit with the origin at pixel (50,
    // 50), so (0, -4.2) reads pixel (50, 8).
    auto at = [&](float x, float y) { return screen->GetPixel32(static_cast<int>(50 + x * 10), static_cast<int>(50 + y * 10)); };
    const Color32 fill{128, 128, 255, 255}, edge{128, 0, 0, 255}, background{0, 0, 0, 255};
    EXPECT_EQ(at(0, 0), fill);
    EXPECT_EQ(at(-1.7f, 1.3f), fill);
    EXPECT_EQ(at(0, 2.9f), edge) << "the edge straddles the outline, half inside";
    EXPECT_EQ(at(3.3f, 0), edge) << "and half outside";
    EXPECT_EQ(at(-3.2f, -3.2f), edge) << "corners are mitred";
    // The edge is 1 unit high and centred on the outline, so its band runs from 2.5 to 3.5 and 4.2
    // is past it.
    EXPECT_EQ(at(4.2f, 0), background);
    EXPECT_EQ(at(0, -4.2f), background);
}

TEST_F(SpriteShapeTest, ATiledFillHasNoGapsAlongItsTileLines) {
    UseSoftwareSurface(360, 640);
    Camera* cam = MakeCamera(6.4f);  // 50 pixels per unit
    cam->backgroundColor = Color::black();
    auto* go = GameObject::Create("Level");
    auto* c = go->AddComponent<SpriteShapeController>();
    // Curved sides sampled finely: ear clipping makes long thin triangles that every tile line
    // crosses, the worst case for cracks.
    auto curve = [](Vector3 p, Vector3 t) { return Point(p, ShapeTangentMode::Continuous, -t, t); };
    c->spline.controlPoints = {curve({-3.0f, -4.8f}, {1.2f, -0.4f}), curve({3.0f, -4.8f}, {0.4f, 1.2f}),
                               curve({3.1f, 4.2f}, {-0.6f, 0.6f}),   Point({1.0f, 4.6f}),
                               Point({0.6f, 1.6f}),                  Point({-0.6f, 1.6f}),
                               Point({-1.0f, 4.6f}),                 curve({-3.1f, 4.2f}, {-0.6f, -0.6f})};
    c->splineDetail = 16;
    c->fillTexture = Texture2D::Create(8, 8);  // opaque white
    c->fillPixelsPerUnit = 29.0f;              // tiles of 0.276 units: lines everywhere
    // No edge sprite and no tint are set, so the fill is plain white on black and a red value
    // below 255 means background shows through.
    go->AddComponent<SpriteShapeRenderer>();
    auto screen = RenderAndCapture();
    ASSERT_TRUE(screen);
    // A pixel is checked when a small box round it lies well inside the outline.
    std::vector<Vector2> outline;
    c->GetOutline(outline);
    auto inside = [&](Vector2 p) { return Inside(p, outline); };
    int checked = 0, gaps = 0;
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 360; ++x) {
            const Vector2 w{(static_cast<float>(x) + 0.5f - 180) / 50.0f, (static_cast<float>(y) + 0.5f - 320) / 50.0f};
            // 0.06 units is 3 pixels at 50 per unit, enough to leave out pixels that the outline
            // cuts.
            const float m = 0.06f;
            if (!inside(w) || !inside(w + Vector2(m, m)) || !inside(w - Vector2(m, m)) || !inside(w + Vector2(m, -m)) ||
                !inside(w + Vector2(-m, m)))
                continue;
            ++checked;
            if (screen->GetPixel32(x, y).r != 255) ++gaps;
        }
    // Guards against an empty pass: with few or no pixels checked, zero gaps would prove nothing.
    EXPECT_GT(checked, 100000);
    EXPECT_EQ(gaps, 0);
}

TEST_F(SpriteShapeTest, ATranslucentFillCoversEveryPixelInsideItsOutlineExactlyOnce) {
    // Straight-sided outlines as levels use them, with corners and ear-clipping diagonals
    // running exactly through tile lines, drawn where tile lines fall on pixel edges: a corner
    // a rounding step off its neighbour's lands on the wrong pixel there. The fill is half
    // transparent over black, so a pixel drawn twice shows brighter and a missing one black.
    struct Case {
        const char* name;
        std::vector<Vector2> outline;
        Vector2 camera;
    };
    const std::vector<Vector2> shield = {{-3.6f, 3.0f}, {-3.7f, -1.0f}, {-3.2f, -3.2f}, {-2.0f, -4.5f}, {0, -5.0f},
                                         {2.0f, -4.5f}, {3.2f, -3.2f},  {3.7f, -1.0f},  {3.6f, 3.0f}};
    const std::vector<Vector2> notched = {{-3.8f, 3.4f}, {-3.9f, 0.6f}, {-2.6f, -0.2f}, {-3.6f, -1.2f},
                                          {-3.4f, -3.6f}, {-2.0f, -4.9f}, {0.4f, -4.6f}, {2.2f, -5.0f},
                                          {3.6f, -3.4f},  {3.9f, -0.8f},  {3.3f, 1.2f},  {3.7f, 3.4f},
                                          {1.2f, 3.4f},   {0.6f, 1.4f},   {-0.6f, 1.4f}, {-1.2f, 3.4f}};
    const std::vector<Vector2> tall = {{-3.6f, 4.0f}, {-3.8f, -2},  {-2.4f, -8},  {-3.8f, -14}, {-3.4f, -20},
                                       {-1.6f, -26},  {-3.2f, -31}, {-2.0f, -35}, {2.0f, -35},  {3.2f, -31},
                                       {3.6f, -26},   {2.2f, -20},  {3.8f, -14},  {2.6f, -8},   {3.8f, -2},
                                       {3.6f, 4.0f}};
    // The tall outline spans 39 units and the view only 16, so three overlapping camera positions
    // cover it. Each camera y times 40 is whole, -15.25 giving -610, which keeps the tile lines on
    // pixel edges.
    const Case cases[] = {{"shield", shield, {0, -1}},       {"notched", notched, {0, 0}},
                          {"tall, top", tall, {0, -3.5f}},   {"tall, middle", tall, {0, -15.25f}},
                          {"tall, bottom", tall, {0, -28}}};
    const int width = 360, height = 640;
    const float pixelsPerUnit = 40.0f;
    UseSoftwareSurface(width, height);
    Camera* cam = MakeCamera(height / (2 * pixelsPerUnit));
    auto* go = GameObject::Create("Level");
    auto* c = go->AddComponent<SpriteShapeController>();
    auto texture = Texture2D::Create(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) texture->SetPixel(x, y, Color{1, 1, 1, 0.5f});
    texture->Apply();
    c->fillTexture = texture;
    c->fillPixelsPerUnit = 16.0f;  // one tile per unit: tile lines on pixel edges
    go->AddComponent<SpriteShapeRenderer>();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c->spline.controlPoints.clear();
        for (Vector2 p : k.outline) c->spline.controlPoints.push_back(Point({p.x, p.y, 0}));
        cam->transform()->SetPosition({k.camera.x, k.camera.y, -10});
        auto screen = RenderAndCapture();
        ASSERT_TRUE(screen);
        int inside = 0, gaps = 0, twice = 0, spilled = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Vector2 w = k.camera + Vector2(static_cast<float>(x) + 0.5f - width / 2, static_cast<float>(y) + 0.5f - height / 2) * (1 / pixelsPerUnit);
                const uint8_t value = screen->GetPixel32(x, y).r;
                // Half-transparent white over black gives about 128 once and about 191 twice, so
                // 136 parts them; an undrawn pixel stays at 0, under the 120 used below. This
                // check comes before pixels near the outline are skipped, so double blending
                // counts there as well.
                if (value > 136) ++twice;
                // Pixels right at the outline may go either way.
                if (DistanceToOutline(w, k.outline) < 1.5f / pixelsPerUnit) continue;
                if (Inside(w, k.outline)) {
                    ++inside;
                    if (value < 120) ++gaps;
                } else if (value != 0) {
                    ++spilled;
                }
            }
        EXPECT_GT(inside, 50000);
        EXPECT_EQ(gaps, 0) << "pixels inside the outline left undrawn";
        EXPECT_EQ(twice, 0) << "pixels drawn more than once (a seam)";
        EXPECT_EQ(spilled, 0) << "pixels drawn outside the outline";
    }
}

TEST_F(SpriteShapeTest, TheMeshFollowsTheSplineWhenAPointMoves) {
    DrawRecorder& recorder = UseRecorder();
    MakeCamera(50);
    auto* c = MakeShape();
    // Draws once so that the old outline has been rendered before the point moves.
    Step();
    ASSERT_FALSE(recorder.draws().empty());
    c->spline.SetPosition(2, {9, 9, 0});
    // No Step comes between the move and this read, so bounds() itself has to reflect the edited
    // spline.
    Aabb2D box = c->GetComponent<SpriteShapeRenderer>()->bounds();
    EXPECT_GE(box.max.x, 9.0f);
    EXPECT_GE(box.max.y, 9.0f);
    EXPECT_EQ(c->GetSplinePoints()[2], Vector2(9, 9));
}

}  // namespace
