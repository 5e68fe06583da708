#include "engine/core/color.h"

#include <cmath>
#include <cstring>

#include "engine/core/mathf.h"

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Color Color::Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Color Color::LerpUnclamped(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Color::HSVToRGB(float h, float s, float v) {
    if (s <= 0.0f) return {v, v, v, 1.0f};
    // Hue is a circle: 1 is red again, and so is -1. A tiny negative hue wraps to a value
    // that rounds up to 1, which must land in the first sector, not past the last one.
    if (!std::isfinite(h)) h = 0.0f;
    h -= std::floor(h);
    if (h >= 1.0f) h = 0.0f;
    float sector = h * 6.0f;
    int i = static_cast<int>(std::floor(sector));
    float f = sector - static_cast<float>(i);
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    switch (i) {
        case 0: return {v, t, p, 1.0f};
        case 1: return {q, v, p, 1.0f};
        case 2: return {p, v, t, 1.0f};
        case 3: return {p, q, v, 1.0f};
        case 4: return {t, p, v, 1.0f};
        default: return {v, p, q, 1.0f};
    }
}

void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
    float max = Mathf::Max(c.r, Mathf::Max(c.g, c.b));
    float min = Mathf::Min(c.r, Mathf::Min(c.g, c.b));
    float delta = max - min;
    v = max;
    s = max > 0.0f ? delta / max : 0.0f;
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sector;
    if (max == c.r)
        sector = (c.g - c.b) / delta;
    else if (max == c.g)
        sector = 2.0f + (c.b - c.r) / delta;
    else
        sector = 4.0f + (c.r - c.g) / delta;
    h = sector / 6.0f;
    if (h < 0.0f) h += 1.0f;
    if (h >= 1.0f) h -= 1.0f;
}

bool Color::TryParseHtml(const char* text, Color& out) {
    if (text == nullptr || text[0] != '#') return false;
    size_t length = std::strlen(text + 1);
    if (length != 6 && length != 8) return false;
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < length; i += 2) {
        int hi = HexDigit(text[1 + i]);
        int lo = HexDigit(text[2 + i]);
        if (hi < 0 || lo < 0) return false;
        bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
    out = Color32{bytes[0], bytes[1], bytes[2], bytes[3]}.ToColor();
    return true;
}

uint8_t Color::ToByte(float channel) {
    if (std::isnan(channel)) return 0;
    // Rounded rather than truncated, so a byte turned into a float and back stays the same byte.
    return static_cast<uint8_t>(Mathf::Round(Mathf::Clamp01(channel) * 255.0f));
}

}  // namespace engine
