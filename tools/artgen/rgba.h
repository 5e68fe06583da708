#pragma once
#include <cstdint>

#include "tools/artgen/vec2.h"

namespace artgen {

// Straight (not premultiplied) colour in [0, 1], as a generator thinks of it; the canvas
// premultiplies when it blends.
struct Rgba {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

// 0xRRGGBB, the way palettes are written down.
constexpr Rgba Hex(uint32_t rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

inline Rgba Mix(Rgba a, Rgba b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
inline Rgba WithAlpha(Rgba c, float alpha) { return {c.r, c.g, c.b, alpha}; }
// Towards white (amount > 0) or black (amount < 0), alpha kept.
inline Rgba Tone(Rgba c, float amount) {
    Rgba target = amount >= 0.0f ? Rgba{1, 1, 1, c.a} : Rgba{0, 0, 0, c.a};
    return Mix(c, target, amount >= 0.0f ? amount : -amount);
}
inline float Luma(Rgba c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

}  // namespace artgen
