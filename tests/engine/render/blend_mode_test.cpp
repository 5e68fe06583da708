/*
 * Draws one tinted sprite over a grey background for each row of a table and compares a pixel near
 * the middle with a colour worked out by hand. The fixture's helper builds the scene, renders it
 * and reads the pixel back.
 */
#include <gtest/gtest.h>

#include "tests/engine/render/render_test_support.h"

using namespace engine;

namespace {

// Each blend mode drawn over a mid-grey background on the software renderer: what the
// pixels become is what the player sees.
class BlendModeTest : public render_test::RenderTest {
protected:
    // The sprite has one even colour, so a single pixel stands for the whole picture. If nothing
    // was captured, a default colour is returned instead of dereferencing null.
    Color32 DrawOverGrey(BlendMode mode, Color texel, Color tint = Color::white()) {
        UseSoftwareSurface(8, 8);
        Camera* cam = MakeCamera(1);
        cam->backgroundColor = Color{0.5f, 0.5f, 0.5f, 1};
        auto* r = MakeSprite("s", SolidSprite(texel, 4, 2.0f));  // covers the whole view
        r->blendMode = mode;
        r->color = tint;
        auto screen = RenderAndCapture();
        return screen ? screen->GetPixel32(4, 4) : Color32{};
    }
};

TEST_F(BlendModeTest, EachModeCombinesWithWhatIsDrawnAsDescribed) {
    struct Case {
        const char* what;
        BlendMode mode;
        Color texel;
        Color tint;
        Color32 expected;
    };
    // The background is 0.5, or 128. Half red gives 0.5 * 255 + 0.5 * 128 = 191 in red and 64
    // elsewhere. Multiplying by black at half alpha scales by 1 - 0.5, giving 64.
    const Case cases[] = {
        {"alpha: half red over grey", BlendMode::Alpha, {1, 0, 0, 1}, {1, 1, 1, 0.5f}, {191, 64, 64, 255}},
        {"additive: adds the colour", BlendMode::Additive, {0.25f, 0.25f, 0.25f, 1}, Color::white(), {192, 192, 192, 255}},
        {"multiply: darkens by the colour", BlendMode::Multiply, {0.5f, 1, 0, 1}, Color::white(), {64, 128, 0, 255}},
        {"multiply: a transparent texel leaves the picture alone", BlendMode::Multiply, {1, 1, 1, 0}, Color::white(),
         {128, 128, 128, 255}},
        {"multiply: alpha fades the effect", BlendMode::Multiply, {0, 0, 0, 1}, {1, 1, 1, 0.5f}, {64, 64, 64, 255}},
        {"overlay: mid grey changes nothing", BlendMode::Overlay, {0.5f, 0.5f, 0.5f, 1}, Color::white(),
         {128, 128, 128, 255}},
        {"overlay: white brightens by half", BlendMode::Overlay, {1, 1, 1, 1}, Color::white(), {192, 192, 192, 255}},
        {"overlay: black darkens by half", BlendMode::Overlay, {0, 0, 0, 1}, Color::white(), {64, 64, 64, 255}},
        {"overlay: a transparent texel leaves the picture alone", BlendMode::Overlay, {1, 1, 1, 0}, Color::white(),
         {128, 128, 128, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // DrawOverGrey adds a camera and a sprite on every call, and rows must not blend with each
        // other's sprites.
        Runtime::Get().Reset();
        const Color32 got = DrawOverGrey(c.mode, c.texel, c.tint);
        // Two steps out of 255 leave room for rounding in the 8-bit blend.
        EXPECT_NEAR(got.r, c.expected.r, 2);
        EXPECT_NEAR(got.g, c.expected.g, 2);
        EXPECT_NEAR(got.b, c.expected.b, 2);
    }
}

}  // namespace
