#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "game/core/level_scriptable.h"
#include "game/playfield/level_layout.h"

namespace game {

// What a level's data must respect before the game builds it. Level files may be edited by
// hand or come from elsewhere, so the game checks every level it loads with these rules, and
// the content checker checks the shipped ones with the same rules.
struct LevelLimits {
    // Items placed by hand; the generators add the rest during play. Each one is a body in the
    // physics world, and items placed on top of each other all push at each other once the
    // level starts: this many in one heap still plays on, four times as many would take
    // seconds a frame.
    static constexpr size_t kMaxPlacedItems = 256;
};

// The number of colours an ordinary item can show: the length of the Sprites list of the
// "templates/Item" template's IColorableComponent. Content without that template (no
// ordinary items at all) allows kMaxColors, the colour generator's own bound.
int ItemColourCount();

// The level asset's own values: Moves at least 1, ColorLimit from 1 to `colours`, and the
// star thresholds (three, above 0, rising). One error per fault, naming `file` and the field.
std::vector<engine::Error> CheckLevelAsset(const LevelScriptable& asset, std::string_view file, int colours);

// A whole level: the asset's values, and the layout: an outline the walls, the camera and the
// mask can use (see FindOutlineProblems; the layout's points are world units and the outline
// is closed for the walls when the data leaves it open), at most kMaxPlacedItems items, each
// at a finite position inside the outline, of a kind that names a template it can place (an
// item, an obstacle with an IDestroyableComponent, or a goal line tagged "chain"; a variant
// counts with what it inherits) and with no colour (−1, drawn when it wakes) or a colour the level
// plays (0 .. ColorLimit − 1) on a kind that has colours, and with no striped code or one of
// the four (0 .. 3) on a kind with a Striped component; and, with a usable outline, generators
// that CheckPlacedGenerator accepts. One error per fault, in file order.
std::vector<engine::Error> CheckLevel(const LevelScriptable& asset, std::string_view assetFile,
                                      const LevelLayout& layout, std::string_view layoutFile);

}  // namespace game
