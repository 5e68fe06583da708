#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/result.h"
#include "engine/render/texture_2d.h"
#include "engine/serial/reflect.h"
#include "engine/ui/font_rasterizer.h"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// Where one glyph sits in its face's atlas and how it stands on the baseline, in pixels of
// that face. Glyphs without ink (spaces) have an empty atlas rectangle.
struct GlyphInfo {
    int atlasX = 0, atlasY = 0;  // top-left in the atlas, rows counted downwards
    int width = 0, height = 0;
    float left = 0, top = 0;     // ink box from the pen position on the baseline, y up
};

// One font at one pixel size and style: metrics, and a glyph atlas texture (white, with the
// coverage in alpha, so vertex colours tint it) that glyphs are drawn into by its rasteriser
// as they are first needed. Texts of the same font and size share it.
class FontFace {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    int pixelSize() const { return pixelSize_; }
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // below the baseline: negative
    float lineHeight() const { return lineHeight_; }

    // The code point drawn for `c`: itself, or a stand-in when the font lacks it.
    char32_t Resolve(char32_t c);
    float Advance(char32_t c);
    const GlyphInfo& Glyph(char32_t c);

    // The atlas with every glyph asked for so far; call before drawing.
    const std::shared_ptr<Texture2D>& atlas();
    int atlasWidth() const { return atlasW_; }
    int atlasHeight() const { return atlasH_; }

private:
    friend class Font;
    FontFace(std::unique_ptr<FontRasterizer> rasterizer, int pixelSize);
    bool Pack(int w, int h, int& x, int& y);
    // Keeps the inked part of a drawn glyph: its place in the atlas and on the baseline.
    void PlaceInAtlas(const GlyphBitmap& bitmap, GlyphInfo& info);

    std::unique_ptr<FontRasterizer> rasterizer_;
    int pixelSize_;
    float ascent_ = 0, descent_ = 0, lineHeight_ = 0;
    std::unordered_map<char32_t, char32_t> resolved_;
    std::unordered_map<char32_t, float> advances_;
    std::unordered_map<char32_t, GlyphInfo> glyphs_;
    std::vector<uint8_t> coverage_;  // atlas alpha, rows top-down
    int atlasW_ = 256, atlasH_ = 256;
    int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
    bool dirty_ = true;
    bool full_ = false;
    std::shared_ptr<Texture2D> texture_;
};

// A TrueType font file. Faces are opened from the bytes in memory on first use, one per pixel
// size and style, and rasterised by SDL_ttf (engine/ui/sdl). Loaded through Resources
// ("fonts/DejaVuSans" finds fonts/DejaVuSans.ttf).
class Font {
public:
    static std::shared_ptr<Font> FromFile(const std::string& path, Error& err);
    // The game's text font and its bold cut, from content; null (logged once) when missing.
    static std::shared_ptr<Font> Default();
    static std::shared_ptr<Font> DefaultBold();
    // The Resources loader for Font assets.
    static std::shared_ptr<Font> LoadResource(const std::string& resourcePath, Error& err);

    std::string name;

    // Null when the size is out of range or the font cannot be opened at it.
    FontFace* Face(int pixelSize, FontStyle style);

private:
    std::vector<uint8_t> data_;  // read by the faces' rasterisers, so declared before the faces
    std::string file_;
    std::map<std::pair<int, int>, std::unique_ptr<FontFace>> faces_;
    bool failed_ = false;
};

}  // namespace engine

REFLECT_ENUM(engine::FontStyle, Normal, Bold, Italic, BoldAndItalic)
