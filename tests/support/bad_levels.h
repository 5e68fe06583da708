#pragma once
#include <fmt/format.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"
#include "engine/render/image_codec.h"
#include "tests/support/sound_files.h"

namespace testing_support {

// A content root with what a data level needs, for the tests that load levels the way the game
// does: the shared level scene and a map (each with the sound player on its camera and the
// clips the level flow plays), item
// templates (an "Item" of four colours and a "BigItem" variant of it, a "Key" that has no colour,
// a "Striped" item of four colours with its two arrows, a "Crate" obstacle and its "HeavyCrate"
// variant, a "Finish" goal line, a "Pebble" that is none of these and its "PebbleVariant") and
// the sprites they show.
template <typename Root>
void WriteLevelContent(const Root& root) {
    const std::vector<engine::Color32> pixels(4, engine::Color32{200, 100, 50, 255});
    const std::vector<uint8_t> png = engine::EncodePNG(2, 2, pixels.data());
    const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
    for (int i = 1; i <= 4; ++i) root.Write(fmt::format("sprites/dot{}.png", i), bytes);
    WriteLevelFlowSounds(root);
    root.Write("scenes/level.json", R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "SoundBase"}],
         "children": [{"name": "Background", "components": [{"type": "SpriteRenderer"}]}]},
        {"name": "EventsListener", "components": [{"type": "EventsListener"}]},
        {"name": "Level", "layer": "Border", "components": [{"type": "SpriteShapeController"},
            {"type": "EdgeCollider2D"}, {"type": "LevelSettings"}]},
        {"name": "Items"}
    ]})");
    root.Write("scenes/map.json", R"({"objects": [{"name": "Map"},
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "SoundBase"}]}]})");
    root.Write("templates/Item.json", R"({"name": "Item", "components": [{"type": "Item"},
        {"type": "IColorableComponent", "fields": {"Sprites": ["sprites/dot1", "sprites/dot2", "sprites/dot3",
            "sprites/dot4"]}}]})");
    root.Write("templates/Key.json", R"({"name": "Key", "components": [{"type": "Item"}]})");
    root.Write("templates/Striped.json", R"({"name": "Striped", "components": [{"type": "Item"},
        {"type": "IColorableComponent", "fields": {"Sprites": ["sprites/dot1", "sprites/dot2", "sprites/dot3",
            "sprites/dot4"]}}, {"type": "Striped", "fields": {"Arrows": ["Row", "Column"]}}],
        "children": [{"name": "Row", "components": [{"type": "StripedArrow"}]},
            {"name": "Column", "components": [{"type": "StripedArrow", "fields": {"angle": 90}}]}]})");
    root.Write("templates/BigItem.json", R"({"template": "templates/Item", "name": "BigItem"})");
    root.Write("templates/Crate.json", R"({"name": "Crate", "components": [{"type": "IDestroyableComponent"}]})");
    root.Write("templates/HeavyCrate.json", R"({"template": "templates/Crate", "name": "HeavyCrate"})");
    root.Write("templates/Finish.json", R"({"name": "Finish", "tag": "chain"})");
    root.Write("templates/Pebble.json", R"({"name": "Pebble"})");
    root.Write("templates/PebbleVariant.json", R"({"template": "templates/Pebble", "name": "PebbleVariant"})");
}

// Writes level `num`: its asset and its layout, each from the JSON object of its fields.
template <typename Root>
void WriteLevelFiles(const Root& root, int num, std::string_view assetFields, std::string_view layoutFields) {
    root.Write(fmt::format("Levels/level{}.json", num),
               fmt::format(R"({{"type": "LevelScriptable", "fields": {}}})", assetFields));
    root.Write(fmt::format("Levels/layouts/level{}.json", num),
               fmt::format(R"({{"type": "LevelLayout", "fields": {}}})", layoutFields));
}

// A level that passes every rule: three colours, a 10 × 8 box, one item of each sort.
inline const std::string kGoodAsset = R"({"Moves": 10, "ColorLimit": 3, "Stars": [100, 200, 300]})";
inline const std::string kBox = R"("outline": [[-5, 0], [5, 0], [5, 8], [-5, 8]])";
inline const std::string kGoodLayout =
    "{" + kBox + R"(, "items": [{"kind": "Item", "color": 2, "position": [0, 1]},
        {"kind": "Item", "position": [1, 1]}, {"kind": "Key", "position": [-1, 1]}]})";

// One broken level and the one fault it is refused for.
struct BadLevel {
    std::string name;
    std::string asset;   // the asset's fields
    std::string layout;  // the layout's fields
    std::string file;    // the file at fault, relative to the content root
    std::string path;    // the JSON path of the fault in that file
    std::string reason;  // a part of the reason
};

inline std::string WithItem(std::string_view item) { return "{" + kBox + ", \"items\": [" + std::string(item) + "]}"; }

inline std::string WithOutline(std::string_view points) { return "{\"outline\": " + std::string(points) + "}"; }

// A many-sided polygon around the origin, as a JSON list of points.
inline std::string Circle(int points) {
    std::string out = "[";
    for (int i = 0; i < points; ++i) {
        const double a = 2.0 * 3.141592653589793 * i / points;
        out += fmt::format("{}[{:.5f}, {:.5f}]", i ? ", " : "", 50.0 * std::cos(a), 50.0 * std::sin(a));
    }
    return out + "]";
}

inline std::string ManyItems(int count) {
    std::string items;
    for (int i = 0; i < count; ++i) items += fmt::format("{}{{\"kind\": \"Item\", \"position\": [0, 1]}}", i ? ", " : "");
    return WithItem(items);
}

// Each rule of the level check broken once, each case written as level 1.
inline std::vector<BadLevel> BadLevels() {
    const std::string asset = "Levels/level1.json", layout = "Levels/layouts/level1.json";
    return {
        {"a point far beyond the limits", kGoodAsset, WithOutline("[[0, 0], [4, 0], [1e6, 3]]"), layout,
         "/fields/outline/2", "beyond"},
        // The reader refuses numbers that are no finite float, before any rule looks at them.
        {"a point too large for a number", kGoodAsset, WithOutline("[[0, 0], [4, 0], [1e999, 3]]"), layout, "",
         "number overflow"},
        {"an outline crossing itself", kGoodAsset, WithOutline("[[0, 0], [4, 4], [4, 0], [0, 4]]"), layout,
         "/fields/outline", "cross"},
        {"an outline of too many points", kGoodAsset, WithOutline(Circle(5000)), layout, "/fields/outline", "2048"},
        {"an outline of two distinct points", kGoodAsset, WithOutline("[[0, 0], [4, 0], [0, 0]]"), layout,
         "/fields/outline", "3 distinct"},
        {"an outline taller than a level", kGoodAsset, WithOutline("[[0, -100], [4, -100], [4, 100]]"), layout,
         "/fields/outline", "tall"},
        {"an item outside the outline", kGoodAsset, WithItem(R"({"kind": "Item", "position": [9, 1]})"), layout,
         "/fields/items/0/position", "outside"},
        {"an item at no finite position", kGoodAsset, WithItem(R"({"kind": "Item", "position": [0, -1e999]})"),
         layout, "", "number overflow"},
        {"an unknown kind", kGoodAsset, WithItem(R"({"kind": "Boulder", "position": [0, 1]})"), layout,
         "/fields/items/0/kind", "no item template"},
        {"a kind naming a file elsewhere", kGoodAsset, WithItem(R"({"kind": "../scenes/map", "position": [0, 1]})"),
         layout, "/fields/items/0/kind", "no item kind"},
        {"a template that is no item", kGoodAsset, WithItem(R"({"kind": "Pebble", "position": [0, 1]})"), layout,
         "/fields/items/0/kind", "no Item component"},
        {"a variant of a template that is no item", kGoodAsset,
         WithItem(R"({"kind": "PebbleVariant", "position": [0, 1]})"), layout, "/fields/items/0/kind",
         "no Item component"},
        {"a colour on an obstacle, which has none", kGoodAsset,
         WithItem(R"({"kind": "HeavyCrate", "color": 1, "position": [0, 1]})"), layout, "/fields/items/0/color",
         "no colour to set"},
        {"a colour past the level's colours", kGoodAsset,
         WithItem(R"({"kind": "Item", "color": 3, "position": [0, 1]})"), layout, "/fields/items/0/color",
         "not one of the level's colours"},
        {"a negative colour", kGoodAsset, WithItem(R"({"kind": "Item", "color": -2, "position": [0, 1]})"), layout,
         "/fields/items/0/color", "not one of the level's colours"},
        {"a colour on a kind without colours", kGoodAsset,
         WithItem(R"({"kind": "Key", "color": 1, "position": [0, 1]})"), layout, "/fields/items/0/color",
         "no colour to set"},
        {"a striped code past the four directions", kGoodAsset,
         WithItem(R"({"kind": "Striped", "code": 7, "position": [0, 1]})"), layout, "/fields/items/0/code",
         "no striped direction"},
        {"a negative striped code", kGoodAsset, WithItem(R"({"kind": "Striped", "code": -2, "position": [0, 1]})"),
         layout, "/fields/items/0/code", "no striped direction"},
        {"a striped code on a kind without a direction", kGoodAsset,
         WithItem(R"({"kind": "Item", "code": 1, "position": [0, 1]})"), layout, "/fields/items/0/code",
         "no striped direction to set"},
        {"a generator's coded item that decodes to no kind", kGoodAsset,
         "{" + kBox + R"(, "generators": [{"position": [0, 7], "size": [8, 8], "settings": {"definedColors": [910]}}]})",
         layout, "/fields/generators/0/settings/definedColors/0", "no template"},
        {"too many items", kGoodAsset, ManyItems(257), layout, "/fields/items", "256"},
        {"no moves", R"({"Moves": 0})", kGoodLayout, asset, "/fields/Moves", "at least 1"},
        {"no colours", R"({"ColorLimit": 0})", kGoodLayout, asset, "/fields/ColorLimit", "from 1 to 4"},
        {"more colours than the items have", R"({"ColorLimit": 5})", kGoodLayout, asset, "/fields/ColorLimit",
         "from 1 to 4"},
        {"a huge colour count", R"({"ColorLimit": 2147483647})", kGoodLayout, asset, "/fields/ColorLimit",
         "from 1 to 4"},
        {"falling star thresholds", R"({"Stars": [100, 50, 300]})", kGoodLayout, asset, "/fields/Stars/1", "rise"},
        {"a star threshold of 0", R"({"Stars": [0, 50, 300]})", kGoodLayout, asset, "/fields/Stars/0", "above 0"},
        {"two star thresholds", R"({"Stars": [100, 200]})", kGoodLayout, asset, "/fields/Stars", "exactly 3"},
    };
}

}  // namespace testing_support
