#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "engine/core/vector2.h"
#include "engine/serial/reflect.h"
#include "game/playfield/placed_generator.h"

namespace engine {
class SceneDescription;
}

namespace game {

// An item put into the level by hand, before any generator drops more.
struct PlacedItem {
    // A code of kNoCode leaves a striped item the direction it draws when it wakes.
    static constexpr int kNoCode = -1;

    std::string kind = "Item";  // the template under templates/ ("Item", "Diamond", "Key", ...)
    int color = -1;             // -1: the item draws its own colour when it wakes
    engine::Vector2 position;
    // For a kind with a Striped component: its direction code, 0 the row, 1 the column, 2
    // both, 3 both and the diagonals.
    int code = kNoCode;
};

// What makes one level different from the others: its outline, its background, the items
// placed in it, the generators that fill it and the direction it is played in. The shared
// level scene ("scenes/level") holds everything else, so a new level is one of these files
// ("Levels/layouts/level12") plus its LevelScriptable.
struct LevelLayout {
    // The outline in world units, in order around the play area; it is closed for the walls
    // (the first point is repeated at the end when the data does not repeat it).
    std::vector<engine::Vector2> outline;
    std::string background;  // a sprite path; empty keeps the base scene's background
    std::vector<PlacedItem> items;
    std::vector<PlacedGenerator> generators;
    // +1: played downwards (the usual); -1: upwards (a LevelDirection in the scene says so).
    float direction = 1.0f;
};

// "Levels/layouts/level12" for level 12.
std::string LevelLayoutPath(int num);

// Names of the objects of the shared level scene that a layout fills.
inline constexpr std::string_view kLevelOutlineObject = "Level";
inline constexpr std::string_view kLevelBackgroundObject = "Main Camera/Background";
inline constexpr std::string_view kPlacedItemsObject = "Items";
inline constexpr std::string_view kGeneratorsObject = "Generators";

// Writes the layout into the shared level scene's description: the outline becomes the walls
// (EdgeCollider2D) and the drawn border and fill (SpriteShapeController), the background the
// camera's backdrop sprite, each placed item a template instance under "Items" (with its
// colour and its striped direction when the layout gives them), each generator
// an object under "Generators" ("Generator 1", ...) and an upward direction a LevelDirection
// on the outline's object.
// Errors name `layoutFile` and the field at fault (an unknown item kind, too few outline
// points, a generator that would drop items into a wall).
engine::Status ApplyLevelLayout(const LevelLayout& layout, std::string_view layoutFile,
                                engine::SceneDescription& scene);

}  // namespace game

REFLECT(game::PlacedItem, kind, color, position, code)
REFLECT(game::LevelLayout, outline, background, items, generators, direction)
