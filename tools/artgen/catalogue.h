#pragma once
#include <functional>
#include <string>
#include <vector>

#include "tools/artgen/canvas.h"
#include "tools/artgen/sprite_file.h"
#include "tools/artgen/style.h"

namespace artgen {

// One generated sprite: its file name, canvas size, metadata and the function that draws it.
struct SpriteDef {
    std::string name;
    int width = style::kItemSize;
    int height = style::kItemSize;
    SpriteMeta meta;
    std::function<void(Canvas&)> draw;
    int supersample = style::kSupersample;
};

// Every sprite the game ships, in a fixed order. Each group lives in its own file.
std::vector<SpriteDef> Catalogue();

void AddItemSprites(std::vector<SpriteDef>& out);       // items.cpp
void AddSpecialSprites(std::vector<SpriteDef>& out);    // power_items.cpp
void AddBombEffectSprites(std::vector<SpriteDef>& out); // bomb_effects.cpp
void AddObstacleSprites(std::vector<SpriteDef>& out);   // obstacles.cpp
void AddPlayfieldSprites(std::vector<SpriteDef>& out);  // playfield.cpp
void AddUiSprites(std::vector<SpriteDef>& out);         // ui.cpp
void AddMapSprites(std::vector<SpriteDef>& out);        // map.cpp

// Shorthands for the common metadata.
SpriteMeta ItemMeta();
SpriteMeta UiMeta();
SpriteMeta SlicedMeta(int left, int bottom, int right, int top);

}  // namespace artgen
