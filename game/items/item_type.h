#pragma once
#include <cstdint>
#include <string_view>

#include "engine/serial/reflect.h"

namespace game {

// The kind of item a generator or a level asks for. The numbers are fixed: level data codes
// an item as kind + colour (see CodedItem), so every kind is a multiple of 10 and Color1..5
// double as the colour indexes 0..4.
enum class ItemType : int32_t {
    None = -1,
    Color1 = 0,
    Color2 = 1,
    Color3 = 2,
    Color4 = 3,
    Color5 = 4,
    Flower = 10,
    Potion = 20,
    Nested = 30,
    NestedBig = 40,
    Multicolor = 50,
    Key = 60,
    Spiral = 70,
    Diamond = 80,
    Secret = 90,
    StripedHor = 100,
    StripedVer = 200,
    Striped4Dir = 300,
    Striped8Dir = 400,
};

// An item's own sub-type, kept by Item (CurrentType, and NextType for a pending change).
enum class ItemsTypes : int32_t {
    NONE = 0,
    VERTICAL_STRIPPED = 1,
    HORIZONTAL_STRIPPED = 2,
    PACKAGE = 3,
    CHOCOBOMB = 4,
    INGREDIENT = 5,
    BOMB = 6,
    FLOWER = 7,
};

// A colour is an index into the per-colour sprite arrays, 0 .. the level's ColorLimit − 1.
inline constexpr int kNoColor = -1;  // the multicolour item has none
// The colour generator's default bound: no level uses more colours than this.
inline constexpr int kMaxColors = 6;

// Pool tags the item code asks for besides the ones of the kinds below.
inline constexpr std::string_view kItemTag = "Item";
inline constexpr std::string_view kStripedTag = "striped";
inline constexpr std::string_view kMulticolorTag = "multicolor";
inline constexpr std::string_view kSpiralBombTag = "spiral_bomb";
inline constexpr std::string_view kFlowerItemTag = "flower_item";
inline constexpr std::string_view kFlyingFlowerTag = "flower";  // launched when a flower item dies

// The pool tag of the template that makes an item of `kind`. None is the ordinary coloured
// item; a bare colour, Diamond and any value without a template give the empty tag, which
// the pool has nothing for (the caller reports it).
std::string_view PoolTagOf(ItemType kind);
// The striped sub-type a striped kind asks for: value / 100 − 1, so 0 (horizontal) .. 3
// (eight directions); −1 for any other kind.
int StripedSubtypeOf(ItemType kind);
// Whether a kind forces the colour to kNoColor (the multicolour item) instead of taking the
// requested one.
bool ForcesNoColor(ItemType kind);

// The generators' and level data's way of naming an item in one number: kind + colour, with
// the kind a multiple of 10 and the colour 0..9. 3 is an ordinary item of colour 3, 102 a
// horizontal striped item of colour 2, 50 the multicolour item.
struct CodedItem {
    ItemType kind = ItemType::None;
    int color = 0;

    // kind = (code / 10) × 10, truncating toward zero, colour = the rest; a decoded kind of 0
    // is an ordinary item (None).
    static CodedItem Decode(int code);
    int Encode() const;
};

}  // namespace game

REFLECT_ENUM(game::ItemType, None, Color1, Color2, Color3, Color4, Color5, Flower, Potion, Nested, NestedBig,
             Multicolor, Key, Spiral, Diamond, Secret, StripedHor, StripedVer, Striped4Dir, Striped8Dir)
REFLECT_ENUM(game::ItemsTypes, NONE, VERTICAL_STRIPPED, HORIZONTAL_STRIPPED, PACKAGE, CHOCOBOMB, INGREDIENT, BOMB,
             FLOWER)
