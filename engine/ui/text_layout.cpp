#include "engine/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/font.h"

namespace engine {
namespace {

// Break opportunities; a no-break space is not one.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

}  // namespace

void TextLayout::Build(const std::u32string& text, FontFace& face, const Rect& rect, const TextLayoutOptions& o) {
    characters.assign(text.size(), TextCharacter{});
    lines.clear();
    width = height = 0.0f;
    brokeWord = truncated = false;
    const float unit = o.pixelsPerUnit > 0.0f ? 1.0f / o.pixelsPerUnit : 1.0f;
    const int n = static_cast<int>(text.size());
    for (int i = 0; i < n; ++i) {
        characters[static_cast<size_t>(i)].code = text[static_cast<size_t>(i)];
        characters[static_cast<size_t>(i)].advance = text[static_cast<size_t>(i)] == U'\n' ? 0.0f : face.Advance(text[static_cast<size_t>(i)]) * unit;
    }
    auto adv = [&](int i) { return characters[static_cast<size_t>(i)].advance; };
    const float limit = rect.width;

    // Pass 1: where lines begin and end (end excludes a '\n').
    struct Span {
        int first, end;
    };
    std::vector<Span> spans;
    int lineStart = 0;
    float lineWidth = 0.0f, pendingSpaces = 0.0f;
    bool hasWord = false;
    int i = 0;
    auto endLine = [&](int end) {
        spans.push_back({lineStart, end});
        lineWidth = pendingSpaces = 0.0f;
        hasWord = false;
    };
    while (i < n) {
        const char32_t c = text[static_cast<size_t>(i)];
        if (c == U'\n') {
            endLine(i);
            lineStart = ++i;
            continue;
        }
        if (IsSpace(c)) {
            pendingSpaces += adv(i);
            ++i;
            continue;
        }
        int j = i;
        float word = 0.0f;
        while (j < n && text[static_cast<size_t>(j)] != U'\n' && !IsSpace(text[static_cast<size_t>(j)])) word += adv(j++);
        const float tolerance = 1e-3f;
        if (!o.wrap || lineWidth + pendingSpaces + word <= limit + tolerance) {
            lineWidth += pendingSpaces + word;
            pendingSpaces = 0.0f;
            hasWord = true;
            i = j;
        } else if (hasWord) {
            // The spaces before the word stay at the end of this line; the word starts the next.
            endLine(i);
            lineStart = i;
        } else {
            // Alone and too wide: as many characters as fit, at least one.
            int k = i;
            float w = pendingSpaces;
            while (k < j && (k == i || w + adv(k) <= limit + tolerance)) w += adv(k++);
            brokeWord = brokeWord || k < j;
            endLine(k);
            lineStart = i = k;
        }
    }
    endLine(n);

    // Pass 2: heights, truncation and alignment.
    const float fontHeight = face.lineHeight() * unit;
    const float step = fontHeight * o.lineSpacing;
    const float ascent = face.ascent() * unit;
    size_t kept = spans.size();
    if (o.truncate) {
        // A little slack so a rectangle sized to the text by hand is not one pixel short.
        const float slack = fontHeight * 0.02f + 0.5f * unit;
        kept = 0;
        while (kept < spans.size() && static_cast<float>(kept) * step + fontHeight <= rect.height + slack) ++kept;
        truncated = kept < spans.size();
    }
    height = kept > 0 ? static_cast<float>(kept - 1) * step + fontHeight : 0.0f;
    // Lines start on whole face pixels from the rectangle's corner, so glyphs (whose advances
    // are whole pixels) land on the pixel grid when the rectangle does.
    auto snap = [&](float v) { return std::round(v / unit) * unit; };
    const float top = rect.yMax() - snap((rect.height - height) * VerticalFractionFromTop(o.alignment));
    for (size_t l = 0; l < kept; ++l) {
        const Span& s = spans[l];
        TextLine line;
        line.first = s.first;
        line.count = s.end - s.first;
        float x = 0.0f;
        for (int k = s.first; k < s.end; ++k) {
            characters[static_cast<size_t>(k)].x = x;
            x += adv(k);
            if (!IsSpace(text[static_cast<size_t>(k)])) line.width = x;
        }
        line.top = top - snap(static_cast<float>(l) * step);
        line.baseline = line.top - ascent;
        line.bottom = line.top - fontHeight;
        const float offset = rect.x + snap((rect.width - line.width) * HorizontalFraction(o.alignment));
        line.x = offset;
        for (int k = s.first; k < s.end; ++k) {
            characters[static_cast<size_t>(k)].x += offset;
            characters[static_cast<size_t>(k)].line = static_cast<int>(l);
        }
        // A line break belongs to the line it ends.
        if (s.end < n && text[static_cast<size_t>(s.end)] == U'\n') {
            characters[static_cast<size_t>(s.end)].x = offset + x;
            characters[static_cast<size_t>(s.end)].line = static_cast<int>(l);
        }
        width = std::max(width, line.width);
        lines.push_back(line);
    }
}

float TextLayout::CaretX(int index, int* lineOut) const {
    if (lines.empty()) {
        if (lineOut) *lineOut = -1;
        return 0.0f;
    }
    const int n = static_cast<int>(characters.size());
    index = std::clamp(index, 0, n);
    if (index < n && characters[static_cast<size_t>(index)].line >= 0) {
        if (lineOut) *lineOut = characters[static_cast<size_t>(index)].line;
        return characters[static_cast<size_t>(index)].x;
    }
    // After the last character on its line, or at the start of an empty text.
    for (int k = index - 1; k >= 0; --k) {
        const TextCharacter& c = characters[static_cast<size_t>(k)];
        if (c.line < 0) continue;
        if (c.code == U'\n') {
            // After a line break: the start of the next line.
            const int next = std::min(c.line + 1, static_cast<int>(lines.size()) - 1);
            if (lineOut) *lineOut = next;
            return next == c.line ? c.x : lines[static_cast<size_t>(next)].x;
        }
        if (lineOut) *lineOut = c.line;
        return c.x + c.advance;
    }
    if (lineOut) *lineOut = 0;
    return lines[0].x;
}

int TextLayout::IndexAt(float x, float y) const {
    if (lines.empty()) return 0;
    size_t l = 0;
    while (l + 1 < lines.size() && y < lines[l].bottom) ++l;
    const TextLine& line = lines[l];
    int best = line.first;
    for (int k = line.first; k < line.first + line.count; ++k) {
        const TextCharacter& c = characters[static_cast<size_t>(k)];
        if (x >= c.x + c.advance * 0.5f) best = k + 1;
    }
    return best;
}

}  // namespace engine
