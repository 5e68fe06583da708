/*
 * Pins down the colour conversions: HSV to RGB and back with hue as a fraction of a full turn,
 * float channels to bytes and back, HTML hex text to a colour, and interpolation. HSV results are
 * compared within 1e-5, since they pass through float arithmetic, while bytes, parsed colours and
 * the chosen interpolations must match exactly.
 */
#include "engine/core/color.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine;

namespace {

// NaN compares false with everything, so a clamp made of plain comparisons can let it through;
// ToByte has to give 0 for it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(Color, HsvConvertsBothWays) {
    struct Case { float h, s, v; Color rgb; };
    // For {0.1, 0.8, 0.9}, hue 0.1 lies 0.6 into the first sixth: green is 0.9 * (1 - 0.8 * 0.4) =
    // 0.612 and blue 0.9 * (1 - 0.8) = 0.18. Greys have no hue of their own, so the way back must
    // give hue and saturation 0.
    const Case cases[] = {
        {0, 1, 1, {1, 0, 0, 1}},
        {1.0f / 6, 1, 1, {1, 1, 0, 1}},
        {1.0f / 3, 1, 1, {0, 1, 0, 1}},
        {0.5f, 1, 1, {0, 1, 1, 1}},
        {2.0f / 3, 1, 1, {0, 0, 1, 1}},
        {5.0f / 6, 1, 1, {1, 0, 1, 1}},
        {0.5f, 0.5f, 0.5f, {0.25f, 0.5f, 0.5f, 1}},
        {0.1f, 0.8f, 0.9f, {0.9f, 0.612f, 0.18f, 1}},
        {0, 0, 0.5f, {0.5f, 0.5f, 0.5f, 1}},
        {0, 0, 0, {0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "hsv " << c.h << "," << c.s << "," << c.v);
        Color rgb = Color::HSVToRGB(c.h, c.s, c.v);
        EXPECT_NEAR(rgb.r, c.rgb.r, 1e-5f);
        EXPECT_NEAR(rgb.g, c.rgb.g, 1e-5f);
        EXPECT_NEAR(rgb.b, c.rgb.b, 1e-5f);
        EXPECT_EQ(rgb.a, 1.0f);
        float h, s, v;
        Color::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f);
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
    }
}

TEST(Color, HueWrapsAroundTheCircle) {
    // Adding a whole turn to -1e-9f rounds to exactly 1.0f, so wrapping can land on the end of the
    // range, and that must be red too.
    for (float h : {1.0f, -1.0f, 2.0f, -1e-9f}) {
        SCOPED_TRACE(h);
        Color c = Color::HSVToRGB(h, 1, 1);
        EXPECT_NEAR(c.r, 1, 1e-5f);
        EXPECT_NEAR(c.g, 0, 1e-5f);
        EXPECT_NEAR(c.b, 0, 1e-5f);
    }
}

TEST(Color, ToByteClampsAndRounds) {
    struct Case { float in; uint8_t out; };
    // 0.5 * 255 is 127.5, which rounds up to 128.
    const Case cases[] = {
        {-0.5f, 0}, {0.0f, 0}, {1.0f, 255}, {1.5f, 255}, {kNaN, 0}, {kInf, 255}, {-kInf, 0},
        {0.2f, 51}, {0.6f, 153}, {1.0f / 255, 1}, {0.5f, 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Color::ToByte(c.in), c.out);
    }
}

TEST(Color, EveryByteSurvivesTheTripThroughFloat) {
    for (int b = 0; b < 256; ++b) {
        // Green counts down while the others count up, and b never equals 255 - b, so green
        // swapped with another channel shows.
        Color32 in{static_cast<uint8_t>(b), static_cast<uint8_t>(255 - b), static_cast<uint8_t>(b), static_cast<uint8_t>(b)};
        ASSERT_EQ(Color32::From(in.ToColor()), in) << b;
    }
}

TEST(Color, TryParseHtmlReadsSixOrEightHexDigitsOnly) {
    Color c;
    ASSERT_TRUE(Color::TryParseHtml("#FF0000", c));
    EXPECT_EQ(c, Color::red());
    ASSERT_TRUE(Color::TryParseHtml("#00ff0080", c));
    EXPECT_EQ(Color32::From(c), (Color32{0, 255, 0, 128}));
    ASSERT_TRUE(Color::TryParseHtml("#1a2B3c", c));
    EXPECT_EQ(Color32::From(c), (Color32{0x1a, 0x2b, 0x3c, 255}));

    // "#FF 000" and "#-F0000" have a valid length but hold a space or a sign, which strtol-like
    // number parsing would accept.
    const char* bad[] = {"", "#", "FF0000", "#FF00", "#FF0000F", "#FF0000FFF", "#GG0000", "#FF 000", "#-F0000", " #FF0000"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        Color out = Color::blue();
        EXPECT_FALSE(Color::TryParseHtml(text, out));
        EXPECT_EQ(out, Color::blue());  // untouched on failure
    }
    Color out = Color::blue();
    EXPECT_FALSE(Color::TryParseHtml(nullptr, out));
    EXPECT_EQ(out, Color::blue());
}

TEST(Color, LerpClampsAndLerpUnclampedDoesNot) {
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 2), Color::white());
    EXPECT_EQ(Color::Lerp(Color::clear(), Color::white(), 0.5f), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    // At 2 the result lies twice as far from black as gray does, which is white.
    EXPECT_EQ(Color::LerpUnclamped(Color::black(), Color::gray(), 2), (Color{1, 1, 1, 1}));
}

}  // namespace
