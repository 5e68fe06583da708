/*
 * Turns single characters of a font into metrics and coverage bitmaps through SDL_ttf. Opening
 * starts the library if needed, reads the font from the caller's bytes, sets the style and hands
 * the font to the rasteriser, which closes it when destroyed. A failed open gives null and a
 * reason, while a failure on one glyph gives a zero advance or false from Draw.
 */
#include "engine/ui/sdl/sdl_ttf_rasterizer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cstddef>

namespace engine {
namespace {

bool EnsureTtf(std::string& error) {
    // TTF_Init counts its calls, so this check keeps further fonts from adding to the count.
    if (TTF_WasInit()) return true;
    if (TTF_Init() != 0) {
        error = std::string("the font library did not start: ") + TTF_GetError();
        return false;
    }
    return true;
}

int TtfStyle(FontStyle style) {
    int ttfStyle = TTF_STYLE_NORMAL;
    if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) ttfStyle |= TTF_STYLE_BOLD;
    if (style == FontStyle::Italic || style == FontStyle::BoldAndItalic) ttfStyle |= TTF_STYLE_ITALIC;
    return ttfStyle;
}

class SdlTtfRasterizer final : public FontRasterizer {
public:
    explicit SdlTtfRasterizer(TTF_Font* font) : font_(font) {}
    // Each rasteriser owns its font; a copy would close the same one twice.
    SdlTtfRasterizer(const SdlTtfRasterizer&) = delete;
    SdlTtfRasterizer& operator=(const SdlTtfRasterizer&) = delete;
    ~SdlTtfRasterizer() override { TTF_CloseFont(font_); }

    int ascent() const override { return TTF_FontAscent(font_); }
    int descent() const override { return TTF_FontDescent(font_); }
    int lineHeight() const override { return TTF_FontLineSkip(font_); }

    bool HasGlyph(char32_t c) const override { return TTF_GlyphIsProvided32(font_, static_cast<Uint32>(c)) != 0; }

    int Advance(char32_t c) const override {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(font_, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &advance) != 0) return 0;
        return advance;
    }

    bool Draw(char32_t c, GlyphBitmap& out) override {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        TTF_GlyphMetrics32(font_, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &advance);
        // Drawn in white, so the shape of the glyph is carried by the alpha channel alone.
        SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font_, static_cast<Uint32>(c), SDL_Color{255, 255, 255, 255});
        if (!rendered) return false;
        // RGBA32 puts the bytes in the order R, G, B, A on any machine, which the offset of 3 for
        // alpha in the loop relies on.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (!rgba) return false;
        // SDL_ttf draws the glyph with its pen position at x = max(0, -minx) and its baseline
        // at the font's ascent from the top.
        out.width = rgba->w;
        out.height = rgba->h;
        out.penX = std::max(0, -minx);
        out.baselineY = ascent();
        out.coverage.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h));
        const auto* px = static_cast<const uint8_t*>(rgba->pixels);
        // Source rows are pitch bytes apart, which can be more than four times the width, while
        // the coverage is packed with one byte per pixel and no gaps.
        for (int y = 0; y < rgba->h; ++y)
            for (int x = 0; x < rgba->w; ++x)
                out.coverage[static_cast<size_t>(y) * static_cast<size_t>(rgba->w) + static_cast<size_t>(x)] =
                    px[y * rgba->pitch + x * 4 + 3];
        SDL_FreeSurface(rgba);
        return true;
    }

private:
    TTF_Font* font_;
};

}  // namespace

std::unique_ptr<FontRasterizer> OpenSdlTtfRasterizer(std::span<const uint8_t> fontFile, int pixelSize, FontStyle style,
                                                     std::string& error) {
    if (!EnsureTtf(error)) return nullptr;
    // SDL takes the size as an int, so a larger one would not survive the cast below.
    if (fontFile.size() > static_cast<size_t>(INT_MAX)) {
        error = "the font file is too large";
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(fontFile.data(), static_cast<int>(fontFile.size()));
    // The 1 hands the stream to SDL_ttf, which closes it with the font or when opening fails, so
    // it must not be closed here.
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!font) {
        error = TTF_GetError();
        return nullptr;
    }
    // Set before the font is handed out, since the style can change the glyph metrics.
    TTF_SetFontStyle(font, TtfStyle(style));
    return std::make_unique<SdlTtfRasterizer>(font);
}

}  // namespace engine
