/*
 * Maps item kinds to pool tags and striped sub-types, and converts between a kind with its colour
 * and the single number that codes both.
 */
#include "game/items/item_type.h"

namespace game {

std::string_view PoolTagOf(ItemType kind) {
    switch (kind) {
        case ItemType::None:
            return kItemTag;
        case ItemType::Flower:
            return kFlowerItemTag;
        case ItemType::Potion:
            return "potion";
        case ItemType::Nested:
            return "nested";
        case ItemType::NestedBig:
            return "nested_big";
        case ItemType::Multicolor:
            return kMulticolorTag;
        case ItemType::Key:
            return "key";
        case ItemType::Spiral:
            return kSpiralBombTag;
        case ItemType::Secret:
            return "secret";
        // The four striped kinds share one tag; StripedSubtypeOf tells them apart.
        case ItemType::StripedHor:
        case ItemType::StripedVer:
        case ItemType::Striped4Dir:
        case ItemType::Striped8Dir:
            return kStripedTag;
        default:
            return {};
    }
}

int StripedSubtypeOf(ItemType kind) {
    switch (kind) {
        case ItemType::StripedHor:
        case ItemType::StripedVer:
        case ItemType::Striped4Dir:
        case ItemType::Striped8Dir:
            return static_cast<int>(kind) / 100 - 1;
        default:
            return -1;
    }
}

bool ForcesNoColor(ItemType kind) { return kind == ItemType::Multicolor; }

CodedItem CodedItem::Decode(int code) {
    // Integer division drops the last digit: 102 gives kind 100 and colour 2. Code -1 gives kind 0
    // and colour -1, so kNoColor survives.
    const int kind = (code / 10) * 10;
    CodedItem item;
    item.kind = kind == 0 ? ItemType::None : static_cast<ItemType>(kind);
    item.color = code - kind;
    return item;
}

// None is -1, so adding it unchanged would code colour 3 as 2; it counts as 0 instead.
int CodedItem::Encode() const { return (kind == ItemType::None ? 0 : static_cast<int>(kind)) + color; }

}  // namespace game
