#pragma once
#include "tools/artgen/sdf.h"

// Shapes used by more than one sprite (icons on buttons, boosts, map pieces). Each is centred
// on `c` and about `s` pixels across unless said otherwise.
namespace artgen::glyphs {

Sdf Cross(Vec2 c, float s, float thickness);
Sdf Plus(Vec2 c, float s, float thickness);
Sdf Check(Vec2 c, float s, float thickness);
Sdf ArrowLeft(Vec2 c, float s);
Sdf PauseBars(Vec2 c, float s);
Sdf Gear(Vec2 c, float s);
Sdf Speaker(Vec2 c, float s);
Sdf SoundWaves(Vec2 c, float s);
Sdf MusicNotes(Vec2 c, float s);
// A diagonal bar from upper left to lower right, for "off" marks.
Sdf Slash(Vec2 c, float s, float thickness);
Sdf QuestionMark(Vec2 c, float s);
Sdf Shield(Vec2 c, float s);
Sdf PlayTriangle(Vec2 c, float s);
Sdf Star(Vec2 c, float s);
Sdf Gem(Vec2 c, float s);
// A spiral stroke of `turns` windings out to radius s/2.
Sdf Spiral(Vec2 c, float s, float turns, float halfWidth);

struct FlowerShapes {
    Sdf petals;
    Sdf heart;
};
FlowerShapes Flower(Vec2 c, float s, int petals = 5);

struct HammerShapes {
    Sdf head;
    Sdf handle;
};
// A hammer leaning by `angle` radians (0 = head up), centred on its middle.
HammerShapes Hammer(Vec2 c, float s, float angle);

struct HandShapes {
    Sdf hand;
    Sdf cuff;
    Vec2 fingertip;
};
// A pointing hand, index finger up, fingertip near the top of the box.
HandShapes PointingHand(Vec2 c, float s);

}  // namespace artgen::glyphs
