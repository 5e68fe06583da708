#pragma once
#include <cstdint>

namespace engine {

// Linear RGBA in [0, 1] (values outside are kept until converted to 8-bit, where they clamp).
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    static Color Lerp(Color a, Color b, float t);
    static Color LerpUnclamped(Color a, Color b, float t);
    // h, s, v in [0, 1].
    static Color HSVToRGB(float h, float s, float v);
    static void RGBToHSV(Color c, float& h, float& s, float& v);
    // "#RRGGBB" or "#RRGGBBAA"; false on anything else.
    static bool TryParseHtml(const char* text, Color& out);

    // 8-bit channel with the clamp to [0, 1]; an alpha driven below 0 is transparent, never wrapped.
    static uint8_t ToByte(float channel);

    Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    bool operator==(const Color& o) const = default;
};

// 8-bit colour, as pixels are stored.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    static Color32 From(Color c) { return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)}; }
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    bool operator==(const Color32& o) const = default;
};

}  // namespace engine
