/*
 * Builds the sprite list by passing one vector through each group in turn, so the call order sets
 * the sprite order, and supplies starting metadata that differs in pixels per unit.
 */
#include "tools/artgen/catalogue.h"

namespace artgen {

std::vector<SpriteDef> Catalogue() {
    std::vector<SpriteDef> sprites;
    AddItemSprites(sprites);
    AddSpecialSprites(sprites);
    AddBombEffectSprites(sprites);
    AddObstacleSprites(sprites);
    AddPlayfieldSprites(sprites);
    AddUiSprites(sprites);
    AddMapSprites(sprites);
    return sprites;
}

SpriteMeta ItemMeta() {
    SpriteMeta m;
    m.pixelsPerUnit = style::kItemPixelsPerUnit;
    return m;
}

SpriteMeta UiMeta() {
    SpriteMeta m;
    m.pixelsPerUnit = style::kUiPixelsPerUnit;
    return m;
}

// Keeps the UI scale; the border order is left, bottom, right, top.
SpriteMeta SlicedMeta(int left, int bottom, int right, int top) {
    SpriteMeta m = UiMeta();
    m.border = std::array<int, 4>{left, bottom, right, top};
    return m;
}

}  // namespace artgen
