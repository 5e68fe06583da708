/*
 * Draws an item's round body, sized by canvas width against the reference size, and its symbol,
 * whose shadow goes down first so the symbol covers it.
 */
#include "tools/artgen/item_art.h"

#include "tools/artgen/item_symbols.h"

namespace artgen {

void DrawItemBody(Canvas& canvas, Rgba base, const std::function<void(Canvas&, const Extent&)>& decorate) {
    BodyLook look = Look(static_cast<float>(canvas.width()) / static_cast<float>(style::kItemSize));
    DrawBody(canvas, Circle(canvas.centre(), kItemRadius * look.scale), base, look, decorate);
}

void DrawItemSymbol(Canvas& canvas, int colour, Vec2 centre, float height) {
    Sdf symbol = ItemSymbol(colour, centre, height);
    // The symbol height of a reference-size item gives scale 1; half that height also halves the
    // shadow.
    float scale = height / (2.0f * kItemRadius * style::kSymbolSize);
    DrawShadow(canvas, Grow(symbol, style::kSymbolOutlineWidth * scale), 3.0f * scale, 3.0f * scale, 0.30f);
    BodyLook look = Look(scale, style::kSymbolOutlineWidth, 7.0f, 0.0f);
    DrawBody(canvas, symbol, style::kSymbolFill, look);
}

}  // namespace artgen
