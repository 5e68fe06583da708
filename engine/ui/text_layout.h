#pragma once
#include <string>
#include <vector>

#include "engine/render/rect.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class FontFace;

struct TextLayoutOptions {
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;        // break lines at the rectangle's width (else they run past it)
    bool truncate = true;    // drop lines that do not fit the rectangle's height
    float lineSpacing = 1.0f;
    float pixelsPerUnit = 1.0f;  // face pixels per layout unit (the canvas scale)
};

struct TextLine {
    int first = 0;      // index of its first character
    int count = 0;      // characters on it, without the line break
    float x = 0;        // where it starts
    float width = 0;    // up to the end of its last visible character
    float top = 0;      // layout units, y up
    float baseline = 0;
    float bottom = 0;
};

struct TextCharacter {
    char32_t code = 0;
    float x = 0;        // pen position before it
    float advance = 0;
    int line = -1;      // -1: cut off by truncation
};

// Lines and character positions of a text in a rectangle: words wrap at spaces (a word wider
// than the rectangle breaks between characters), '\n' breaks a line, lines are `lineSpacing`
// font line heights apart, and the block is aligned inside the rectangle. Positions are in the
// rectangle's space; the face is the font at the size drawn.
struct TextLayout {
    std::vector<TextCharacter> characters;
    std::vector<TextLine> lines;
    float width = 0;   // widest line
    float height = 0;  // from the first line's top to the last line's bottom
    bool brokeWord = false;
    bool truncated = false;

    void Build(const std::u32string& text, FontFace& face, const Rect& rect, const TextLayoutOptions& options);
    // Where a caret before character `index` (0..size) stands: x, and the line it is on.
    float CaretX(int index, int* line = nullptr) const;
    // The caret index nearest to a point (for clicks in a text field).
    int IndexAt(float x, float y) const;
};

}  // namespace engine
