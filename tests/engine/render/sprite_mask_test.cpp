/*
 * Checks how masks cut triangles, first as plain geometry and then as drawn pixels. MaskRegion
 * gathers mask triangles and splits another triangle into pieces inside and outside their union;
 * areas and probe points show that the pieces neither overlap nor leave gaps. SpriteMask::Affects
 * is tested apart, as it decides by sorting layer and order which renderers a mask applies to. The
 * drawing tests set up the surface and camera, build a mask, cover the view with one sprite or
 * two, then capture the screen and compare pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/ear_clipping.h"
#include "engine/geometry/polygon_area.h"
#include "engine/render/mask_region.h"
#include "engine/render/outline_mask.h"
#include "engine/render/sorting_layer.h"
#include "engine/core/quaternion.h"
#include "engine/render/sprite_mask.h"
#include "tests/engine/render/render_test_support.h"

using namespace engine;

namespace {

float PolygonArea(std::span<const Vector2> polygon) { return std::fabs(SignedDoubleArea(polygon)) * 0.5f; }

// Takes the sign of the cross product against each edge in turn; a point with products on both
// sides of zero is outside. Within 1e-6 of zero a product counts as neither sign, so a point on a
// shared edge is inside both neighbours.
bool InsideConvex(std::span<const Vector2> polygon, Vector2 p) {
    // Works for either winding: all edges must agree.
    bool anyPositive = false, anyNegative = false;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const float c = clip::Cross(polygon[(i + 1) % polygon.size()] - polygon[i], p - polygon[i]);
        anyPositive = anyPositive || c > 1e-6f;
        anyNegative = anyNegative || c < -1e-6f;
    }
    return !(anyPositive && anyNegative);
}

void AddSquare(MaskRegion& region, float x0, float y0, float x1, float y1) {
    region.AddTriangle({x0, y0}, {x1, y0}, {x1, y1});
    region.AddTriangle({x0, y0}, {x1, y1}, {x0, y1});
}

TEST(MaskRegion, OverlappingMasksCoverTheirUnionExactlyOnce) {
    MaskRegion region;
    AddSquare(region, 0, 0, 2, 2);
    AddSquare(region, 1, 1, 3, 3);  // overlaps the first by a 1x1 square
    region.AddTriangle({0, 0}, {2, 0}, {2, 2});  // a repeat adds nothing

    // A triangle covering everything: its inside parts add up to the union's area (7), its
    // outside parts to the rest, and no sample point is covered twice.
    const Vector2 a{-1, -1}, b{9, -1}, c{-1, 9};
    std::vector<std::vector<Vector2>> inside, outside;
    region.ForEachInside(a, b, c, [&](std::span<const Vector2> p) { inside.emplace_back(p.begin(), p.end()); });
    region.ForEachOutside(a, b, c, [&](std::span<const Vector2> p) { outside.emplace_back(p.begin(), p.end()); });
    float insideArea = 0, outsideArea = 0;
    for (auto& p : inside) insideArea += PolygonArea(p);
    for (auto& p : outside) outsideArea += PolygonArea(p);
    // 4 + 4 - 1 = 7: the shared 1 x 1 square counts once and the repeated triangle not at all.
    EXPECT_NEAR(insideArea, 7.0f, 1e-4f);
    // The big triangle has legs of 10, so its area is 50 and the outside pieces must make up the
    // other 43.
    EXPECT_NEAR(insideArea + outsideArea, 50.0f, 1e-3f);

    // Off the squares' edges and diagonals, where a point would touch two pieces.
    for (float y = -0.87f; y < 3.5f; y += 0.1f) {
        // Starting at -0.95 against -0.87 for y keeps x - y off zero, and so off the diagonals,
        // while steps of 0.1 pass the whole-number edges at 0.05 and 0.03. The largest x + y stays
        // below 7, well within the big triangle's edge at x + y = 8.
        for (float x = -0.95f; x < 3.5f; x += 0.1f) {
            const Vector2 p{x, y};
            const bool inUnion = (x > 0 && x < 2 && y > 0 && y < 2) || (x > 1 && x < 3 && y > 1 && y < 3);
            int insideHits = 0, outsideHits = 0;
            for (auto& poly : inside) insideHits += InsideConvex(poly, p) ? 1 : 0;
            for (auto& poly : outside) outsideHits += InsideConvex(poly, p) ? 1 : 0;
            SCOPED_TRACE(testing::Message() << "at (" << x << ", " << y << ")");
            EXPECT_EQ(insideHits, inUnion ? 1 : 0);
            EXPECT_EQ(outsideHits, inUnion ? 0 : 1);
        }
    }
}

TEST(MaskRegion, AnEmptyRegionHidesEverythingInsideAndNothingOutside) {
    MaskRegion region;
    int inside = 0, outside = 0;
    region.ForEachInside({0, 0}, {1, 0}, {0, 1}, [&](std::span<const Vector2>) { ++inside; });
    region.ForEachOutside({0, 0}, {1, 0}, {0, 1}, [&](std::span<const Vector2> p) {
        ++outside;
        EXPECT_NEAR(PolygonArea(p), 0.5f, 1e-6f);
    });
    EXPECT_EQ(inside, 0);
    EXPECT_EQ(outside, 1);
}

// The range is open at the back and closed at the front, and compares layers before orders. From
// Item1 5 to Level 0, Item1 5 is out and Item1 6 in, Item2 at -100 is in because its layer lies
// between the two, and Level is in up to order 0.
TEST(SpriteMask, CustomRangeCoversOrdersAfterBackUpToFront) {
    SpriteMask mask;
    mask.isCustomRangeActive = true;
    struct Case {
        const char* back;
        int backOrder;
        const char* front;
        int frontOrder;
        const char* layer;
        int order;
        bool affected;
    };
    const Case cases[] = {
        {"Water", -1, "Water", 6, "Water", -1, false}, {"Water", -1, "Water", 6, "Water", 0, true},
        {"Water", -1, "Water", 6, "Water", 6, true},   {"Water", -1, "Water", 6, "Water", 7, false},
        {"Water", -1, "Water", 6, "Level", 3, false},  {"Water", -1, "Water", 6, "UI", 3, false},
        {"Item1", 5, "Level", 0, "Item1", 5, false},   {"Item1", 5, "Level", 0, "Item1", 6, true},
        {"Item1", 5, "Level", 0, "Item2", -100, true}, {"Item1", 5, "Level", 0, "Level", 0, true},
        {"Item1", 5, "Level", 0, "Level", 1, false},   {"Item1", 5, "Level", 0, "Default", 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layer << " " << c.order << " in (" << c.back << " " << c.backOrder << ", "
                                        << c.front << " " << c.frontOrder << "]");
        mask.backSortingLayerName = c.back;
        mask.backSortingOrder = c.backOrder;
        mask.frontSortingLayerName = c.front;
        mask.frontSortingOrder = c.frontOrder;
        EXPECT_EQ(mask.Affects(SortingLayer::GetLayerValueFromName(c.layer), c.order), c.affected);
    }
    mask.isCustomRangeActive = false;
    EXPECT_TRUE(mask.Affects(SortingLayer::GetLayerValueFromName("Default"), -1000));
}

// A U-shaped outline made into a mask the way level masks are made.
class MaskedDrawing : public render_test::RenderTest {
protected:
    // An 8 x 8 square with a notch 3 wide cut down from the top edge to y = -1. A mask that filled
    // in the concave part would cover the notch, which is where several probes are placed.
    static std::vector<Vector2> UOutline() {
        return {{-4, -4}, {4, -4}, {4, 4}, {1.5f, 4}, {1.5f, -1}, {-1.5f, -1}, {-1.5f, 4}, {-4, 4}};
    }

    // Sets the range to orders 0 to 6 of one layer, as the back end is exclusive, so Cover's
    // default order 0 falls inside. A failed ASSERT_NE returns from this helper alone and leaves
    // mask_ null.
    void MakeOutlineMask(const char* layer) {
        SpriteMask* mask = CreateOutlineMask(std::string("WaterMask ") + layer, UOutline());
        ASSERT_NE(mask, nullptr);
        mask->isCustomRangeActive = true;
        mask->frontSortingLayerName = mask->backSortingLayerName = layer;
        mask->frontSortingOrder = 6;
        mask->backSortingOrder = -1;
        mask_ = mask;
    }

    SpriteRenderer* Cover(Color color, SpriteMaskInteraction interaction, int order = 0) {
        // 10 x 10 world units over the whole view.
        auto* r = MakeSprite("cover", SolidSprite(color, 4, 0.4f));
        r->sortingLayerName = "Water";
        r->sortingOrder = order;
        r->maskInteraction = interaction;
        return r;
    }

    // Pixel of world point (x, y): 10 pixels per unit, origin in the middle of 100 x 100.
    static Color32 At(const Texture2D& screen, float x, float y) {
        // World (-3, 2) is pixel (20, 70); the cast drops any fraction.
        return screen.GetPixel32(static_cast<int>(50 + x * 10), static_cast<int>(50 + y * 10));
    }

    SpriteMask* mask_ = nullptr;
};

TEST_F(MaskedDrawing, InsideMaskKeepsPixelsInTheConcaveOutlineAndDropsTheRest) {
    UseSoftwareSurface(100, 100);
    MakeCamera(5);
    MakeOutlineMask("Water");
    Cover(Color::white(), SpriteMaskInteraction::VisibleInsideMask);
    auto screen = RenderAndCapture();
    ASSERT_TRUE(screen);
    const Color32 white{255, 255, 255, 255}, black{0, 0, 0, 255};
    struct Probe {
        float x, y;
        bool kept;
    };
    // The first row lies in the arms and base of the U, the rest in the notch or beyond the
    // outline; (0, -2.5) and (0, -0.6) sit on either side of the notch's floor.
    const Probe probes[] = {
        {-3, 2, true},     {3, 2, true},      {0, -2.5f, true},  {-3.6f, -3.6f, true}, {1.9f, 3.6f, true},
        {0, 2, false},     {0, 3.5f, false},  {-1.1f, 0, false}, {1.1f, 0, false},     {0, -0.6f, false},
        {4.5f, 0, false},  {0, -4.5f, false}, {-4.6f, 4.6f, false},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << "world (" << p.x << ", " << p.y << ")");
        EXPECT_EQ(At(*screen, p.x, p.y), p.kept ? white : black);
    }
}

TEST_F(MaskedDrawing, OutsideMaskShowsExactlyWhatInsideMaskHides) {
    UseSoftwareSurface(100, 100);
    MakeCamera(5);
    MakeOutlineMask("Water");
    Cover(Color::red(), SpriteMaskInteraction::VisibleOutsideMask);
    auto screen = RenderAndCapture();
    ASSERT_TRUE(screen);
    // Every pixel is either red (outside the outline) or black (inside); count both and check
    // against the outline's area: 64 - 3 x 5 = 49 square units = 4900 pixels.
    int red = 0, black = 0;
    // A blended edge pixel, such as dark red, would match neither colour and make the sum fall
    // short.
    for (const Color32& p : screen->GetPixels32()) {
        if (p == Color32{255, 0, 0, 255}) ++red;
        else if (p == Color32{0, 0, 0, 255}) ++black;
    }
    EXPECT_EQ(red + black, 100 * 100) << "no pixel is blended twice or left half-covered";
    EXPECT_NEAR(black, 4900, 100);
    EXPECT_EQ(At(*screen, 0, 2), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(At(*screen, -3, 2), (Color32{0, 0, 0, 255}));
}

TEST_F(MaskedDrawing, ATranslucentSpriteCutByAFinelyTriangulatedMaskShowsNoSeams) {
    UseSoftwareSurface(400, 400);
    MakeCamera(5);
    // A disc of 128 points: ear clipping turns it into long thin fan triangles, whose shared
    // edges cross the sprite everywhere. (Much thinner fans hit the software rasteriser's own
    // limits at their tip, mask or not.)
    std::vector<Vector2> points;
    for (int i = 0; i < 128; ++i) {
        const float a = static_cast<float>(i) / 128.0f * 6.2831853f;
        // Centred on (512, 512), the pivot of the 1024-pixel sprite, so the disc sits at the
        // mask's own position; at 100 pixels a unit its radius is 4.2 units.
        points.push_back(Vector2(std::cos(a), std::sin(a)) * 420.0f + Vector2(512, 512));
    }
    std::vector<uint32_t> triangles;
    ASSERT_TRUE(TriangulatePolygon(points, triangles));
    std::vector<uint16_t> indices(triangles.begin(), triangles.end());
    auto sprite = Sprite::Create(Texture2D::Create(1024, 1024), Rect(0, 0, 1024, 1024), {0.5f, 0.5f}, 100.0f);
    ASSERT_TRUE(sprite->OverrideGeometry(points, indices));
    auto* mask = GameObject::Create("mask")->AddComponent<SpriteMask>();
    mask->sprite = sprite;
    SpriteRenderer* cover = Cover(Color::white(), SpriteMaskInteraction::VisibleInsideMask);
    cover->color = Color{1, 1, 1, 0.5f};
    cover->transform()->SetRotation(Quaternion::Euler(0, 0, 17));  // no edge lines up with the pixel grid
    // The cover grows to 14 units a side, enough to reach the view's corners after the turn.
    cover->transform()->SetLocalScale({1.4f, 1.4f, 1});
    auto screen = RenderAndCapture();
    ASSERT_TRUE(screen);
    int half = 0, black = 0, other = 0;
    for (const Color32& p : screen->GetPixels32()) {
        // Half-transparent white over black gives 127 or 128 by rounding; a pixel covered twice
        // would come to about 191 and count as other.
        if (p.r == 0) ++black;
        else if (p.r >= 127 && p.r <= 128) ++half;
        else ++other;
    }
    EXPECT_EQ(other, 0) << "a pixel drawn twice (darker seams read brighter here) or half-covered";
    // The view is 10 units over 400 pixels, 40 a unit, so the radius of 4.2 units is 168 pixels.
    // The 400 allowed takes up the edge pixels and the small area a 128-sided polygon lacks.
    EXPECT_NEAR(half, 3.14159f * 168 * 168, 400) << "the disc is 4.2 units across";
}

TEST_F(MaskedDrawing, RenderersOutsideTheMaskRangeAreNotClipped) {
    UseSoftwareSurface(100, 100);
    MakeCamera(5);
    MakeOutlineMask("Water");
    // Order 7 is past the front of the range: no mask affects it, so "inside" shows nothing
    // and "outside" shows everything.
    Cover(Color::white(), SpriteMaskInteraction::VisibleInsideMask, 7);
    Cover(Color::green(), SpriteMaskInteraction::VisibleOutsideMask, 8);
    auto screen = RenderAndCapture();
    ASSERT_TRUE(screen);
    // The green shows both inside the outline and in the notch, as order 8 is past the mask's
    // front at 6.
    EXPECT_EQ(At(*screen, -3, 2), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(At(*screen, 0, 2), (Color32{0, 255, 0, 255}));
}

TEST_F(MaskedDrawing, DisablingTheMaskHidesWhatWasOnlyVisibleInsideIt) {
    UseSoftwareSurface(100, 100);
    MakeCamera(5);
    MakeOutlineMask("Water");
    Cover(Color::white(), SpriteMaskInteraction::VisibleInsideMask);
    auto before = RenderAndCapture();
    EXPECT_EQ(At(*before, -3, 2), (Color32{255, 255, 255, 255}));
    // With no mask enabled there is no inside left, so the sprite disappears instead of showing
    // uncut.
    mask_->SetEnabled(false);
    auto after = RenderAndCapture();
    EXPECT_EQ(At(*after, -3, 2), (Color32{0, 0, 0, 255}));
}

}  // namespace
