/*
 * Lays out a string in its rectangle, caches the result and turns it into glyph quads. The
 * accessors and PopulateMesh go through layout(), which compares the current inputs with the
 * stored key and rebuilds only on a difference, running the best fit search first when it is on.
 * FaceFor picks the font and the pixel size for each build. The preferred sizes are measured apart
 * from this, in measure_, so asking for them leaves the drawn layout alone.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/utf8.h"

namespace engine {

float Text::pixelsPerUnit() const {
    const Canvas* c = canvas();
    return c ? c->scaleFactor() : 1.0f;
}

FontFace* Text::FaceFor(int size) const {
    const bool bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    // The font is looked up again only when the font or the style changes, which also keeps the
    // error below from being logged on each call. resolvedOnce_ is needed because a null font
    // would match the initial null resolvedFor_.
    if (!resolvedOnce_ || resolvedFor_ != font.get() || resolvedStyle_ != fontStyle) {
        resolvedOnce_ = true;
        resolvedFor_ = font.get();
        resolvedStyle_ = fontStyle;
        boldCut_ = false;
        if (font) {
            resolved_ = font;
        } else if (bold) {
            resolved_ = Font::DefaultBold();
            // Stays false when the bold default is absent, so the regular font used instead is
            // still asked for the bold style.
            boldCut_ = resolved_ != nullptr;
            if (!resolved_) resolved_ = Font::Default();
        } else {
            resolved_ = Font::Default();
        }
        if (!resolved_) Log::Error("Text on '{}': no font to draw with (fonts/DejaVuSans is missing)", name());
    }
    if (!resolved_) return nullptr;
    // The default bold cut is a font of its own; other fonts get the style synthesised.
    FontStyle style = fontStyle;
    // The weight is already in this font, so only the italic part is passed on; asking for bold as
    // well would thicken it twice.
    if (boldCut_) style = fontStyle == FontStyle::BoldAndItalic ? FontStyle::Italic : FontStyle::Normal;
    // A size of 14 on a canvas scaled by 1.5 gives a face of 21 pixels. Tiny sizes or scales stop
    // at 1 pixel.
    const int pixels = std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * pixelsPerUnit())));
    return resolved_->Face(pixels, style);
}

TextLayoutOptions Text::Options(bool wrap, bool truncate) const {
    TextLayoutOptions o;
    o.alignment = alignment;
    o.wrap = wrap;
    o.truncate = truncate;
    o.lineSpacing = lineSpacing;
    o.pixelsPerUnit = pixelsPerUnit();
    return o;
}

Text::Key Text::MakeKey(const Rect& rect) const {
    Key k;
    k.text = text;
    k.font = font.get();
    k.style = fontStyle;
    k.size = fontSize;
    k.minSize = resizeTextMinSize;
    k.maxSize = resizeTextMaxSize;
    k.scale = pixelsPerUnit();
    k.lineSpacing = lineSpacing;
    k.rect = rect;
    k.alignment = alignment;
    k.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    k.truncate = verticalOverflow == VerticalWrapMode::Truncate;
    k.bestFit = resizeTextForBestFit;
    return k;
}

bool Text::KeyMatches(const Rect& rect) const {
    // Field by field, so a steady text costs no copy of its string each frame.
    const Key& k = key_;
    // Must cover the same fields as MakeKey. An input left out here would keep an outdated layout
    // after it changes.
    return valid_ && k.text == text && k.font == font.get() && k.style == fontStyle && k.size == fontSize &&
           k.minSize == resizeTextMinSize && k.maxSize == resizeTextMaxSize && k.scale == pixelsPerUnit() &&
           k.lineSpacing == lineSpacing && k.rect == rect && k.alignment == alignment &&
           k.wrap == (horizontalOverflow == HorizontalWrapMode::Wrap) &&
           k.truncate == (verticalOverflow == VerticalWrapMode::Truncate) && k.bestFit == resizeTextForBestFit;
}

const TextLayout& Text::layout() const {
    RectTransform* rt = rectTransform();
    const Rect rect = rt ? rt->rect() : Rect{};
    if (KeyMatches(rect)) return layout_;
    key_ = MakeKey(rect);
    valid_ = true;
    decoded_ = utf8::Decode(text);
    const bool wrap = key_.wrap, truncate = key_.truncate;
    int size = fontSize;
    if (resizeTextForBestFit) {
        // The largest size that fits: every line kept, no word broken, and unwrapped lines no
        // wider than the rectangle. At the smallest size it is drawn even if it does not fit.
        const int lo = std::max(1, std::min(resizeTextMinSize, resizeTextMaxSize));
        // If the two limits are authored the wrong way round, the range shrinks to the smaller
        // one: a minimum of 40 and a maximum of 10 give lo = hi = 10.
        const int hi = std::max(lo, resizeTextMaxSize);
        auto fits = [&](int s) {
            FontFace* f = FaceFor(s);
            if (!f) return false;
            // Truncation is forced on here, even if verticalOverflow is Overflow, because that is
            // how Build reports lines that do not fit.
            measure_.Build(decoded_, *f, rect, Options(wrap, true));
            return !measure_.truncated && !measure_.brokeWord && (wrap || measure_.width <= rect.width + 1e-3f);
        };
        int a = lo, b = hi;
        size = lo;
        // Binary search, which relies on larger sizes failing once a smaller one fails. For 10 to
        // 40 it tries 25 first, then 33 if that fits or 17 if it does not.
        while (a <= b) {
            const int mid = (a + b) / 2;
            if (fits(mid)) {
                size = mid;
                a = mid + 1;
            } else {
                b = mid - 1;
            }
        }
    }
    sizeUsed_ = size;
    face_ = FaceFor(size);
    if (face_)
        layout_.Build(decoded_, *face_, rect, Options(wrap, truncate));
    else
        layout_ = TextLayout{};
    return layout_;
}

int Text::fontSizeUsed() const {
    // Called for its side effect: it brings sizeUsed_ up to date.
    layout();
    return sizeUsed_;
}

const Texture* Text::mainTexture() const {
    layout();
    return face_ ? face_->atlas().get() : nullptr;
}

void Text::PopulateMesh(UiMesh& mesh) {
    const TextLayout& l = layout();
    if (!face_ || l.lines.empty()) return;
    FontFace& face = *face_;
    // Every glyph first: a new one may grow the atlas, which moves the others' coordinates.
    for (const TextCharacter& c : l.characters)
        if (c.line >= 0 && c.code != U'\n' && c.code != U' ') face.Glyph(c.code);
    face.atlas();
    const float unit = 1.0f / pixelsPerUnit();
    // Read only after the loop above, since a grown atlas has a new size and the divisor must
    // match the glyph coordinates.
    const float aw = static_cast<float>(face.atlasWidth()), ah = static_cast<float>(face.atlasHeight());
    for (const TextCharacter& c : l.characters) {
        if (c.line < 0 || c.code == U'\n' || c.code == U' ') continue;
        const GlyphInfo& g = face.Glyph(c.code);
        if (g.width == 0 || g.height == 0) continue;
        const float baseline = l.lines[static_cast<size_t>(c.line)].baseline;
        const float x0 = c.x + g.left * unit, y1 = baseline + g.top * unit;
        const Rect area{x0, y1 - static_cast<float>(g.height) * unit, static_cast<float>(g.width) * unit,
                        static_cast<float>(g.height) * unit};
        // Atlas rows count down from the top while v runs up, hence the flip. In an atlas 256
        // high, a glyph 64 high at atlasY 0 gets v from 0.75 to 1.
        const Rect uv = Rect::MinMaxRect(static_cast<float>(g.atlasX) / aw, 1.0f - static_cast<float>(g.atlasY + g.height) / ah,
                                         static_cast<float>(g.atlasX + g.width) / aw, 1.0f - static_cast<float>(g.atlasY) / ah);
        mesh.AddQuad(area, uv, color);
    }
}

float Text::preferredWidth() const {
    FontFace* f = FaceFor(fontSize);
    if (!f) return 0.0f;
    const std::u32string decoded = utf8::Decode(text);
    const float huge = 1e7f;
    // With wrapping and truncation off, the rectangle has no effect on the measured width.
    measure_.Build(decoded, *f, Rect(0, -huge, huge, huge), Options(false, false));
    return measure_.width;
}

float Text::preferredHeight() const {
    FontFace* f = FaceFor(fontSize);
    if (!f) return 0.0f;
    RectTransform* rt = rectTransform();
    const float w = rt ? rt->rect().width : 0.0f;
    const std::u32string decoded = utf8::Decode(text);
    const float huge = 1e7f;
    // Nothing is truncated, so the height covers all lines: three lines of font height 16 at
    // spacing 1.5 give 2 * 24 + 16 = 64. An empty text still counts as one line.
    measure_.Build(decoded, *f, Rect(0, -huge, w, huge), Options(horizontalOverflow == HorizontalWrapMode::Wrap, false));
    return measure_.height;
}

}  // namespace engine
