#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// One glyph as a rasteriser drew it: coverage rows from the top, and where on them the pen
// position and the baseline lie.
struct GlyphBitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> coverage;  // width * height, rows top-down, 0 (no ink) to 255
    int penX = 0;                   // column of the pen position
    int baselineY = 0;              // row of the baseline, counted from the top
};

// A font file opened at one pixel size and style by a rasterising library; metrics are whole
// pixels of that size. A FontFace packs what it draws into its glyph atlas.
class FontRasterizer {
public:
    virtual ~FontRasterizer() = default;

    virtual int ascent() const = 0;
    virtual int descent() const = 0;  // below the baseline: negative
    virtual int lineHeight() const = 0;

    virtual bool HasGlyph(char32_t c) const = 0;
    // The pen advance past `c`; 0 when the font cannot measure it.
    virtual int Advance(char32_t c) const = 0;
    // Draws `c` into `out`; false when nothing could be drawn.
    virtual bool Draw(char32_t c, GlyphBitmap& out) = 0;
};

}  // namespace engine
