/*
 * Pins down how an item kind maps to its pool tag, striped subtype and colour rule, and how kind
 * and colour share one number.
 */
#include "game/items/item_type.h"

#include <gtest/gtest.h>

namespace {

using game::ItemType;

TEST(ItemKinds, AskThePoolForTheTagOfTheirTemplate) {
    struct Case {
        ItemType kind;
        const char* tag;
        int stripedSubtype;
        bool noColor;
    };
    // A subtype of -1 marks a kind that is not striped, and an empty tag one that the pool cannot
    // supply. The cast value 55 must get the same neutral answers.
    const Case cases[] = {
        {ItemType::None, "Item", -1, false},
        {ItemType::Flower, "flower_item", -1, false},
        {ItemType::Potion, "potion", -1, false},
        {ItemType::Nested, "nested", -1, false},
        {ItemType::NestedBig, "nested_big", -1, false},
        {ItemType::Multicolor, "multicolor", -1, true},
        {ItemType::Key, "key", -1, false},
        {ItemType::Spiral, "spiral_bomb", -1, false},
        {ItemType::Secret, "secret", -1, false},
        {ItemType::StripedHor, "striped", 0, false},
        {ItemType::StripedVer, "striped", 1, false},
        {ItemType::Striped4Dir, "striped", 2, false},
        {ItemType::Striped8Dir, "striped", 3, false},
        // Kinds without a template of their own find nothing in the pool.
        {ItemType::Color1, "", -1, false},
        {ItemType::Color5, "", -1, false},
        {ItemType::Diamond, "", -1, false},
        {static_cast<ItemType>(55), "", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(game::PoolTagOf(c.kind), c.tag);
        EXPECT_EQ(game::StripedSubtypeOf(c.kind), c.stripedSubtype);
        EXPECT_EQ(game::ForcesNoColor(c.kind), c.noColor);
    }
}

TEST(CodedItem, NamesKindAndColourInOneNumber) {
    struct Case {
        int code;
        ItemType kind;
        int color;
    };
    // The last digit is the colour and the rest is the kind: 409 splits into Striped8Dir and 9,
    // and 102 into StripedHor and 2. The code -1 keeps -1 as its colour with kind None. Encode has
    // to return the number that was decoded.
    const Case cases[] = {
        {3, ItemType::None, 3},        {0, ItemType::None, 0},     {102, ItemType::StripedHor, 2},
        {50, ItemType::Multicolor, 0}, {84, ItemType::Diamond, 4}, {409, ItemType::Striped8Dir, 9},
        {13, ItemType::Flower, 3},     {-1, ItemType::None, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const game::CodedItem item = game::CodedItem::Decode(c.code);
        EXPECT_EQ(item.kind, c.kind);
        EXPECT_EQ(item.color, c.color);
        EXPECT_EQ(item.Encode(), c.code);
    }
}

}  // namespace
