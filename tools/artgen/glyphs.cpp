/*
 * Builds icon shapes as distance fields, joining simple primitives whose positions and sizes are
 * fractions of `s` around the centre `c`. y grows downwards, so a negative y offset is up. Nothing
 * is drawn here: callers get a field to paint, or a struct of separate fields where the parts can
 * be painted differently.
 */
#include "tools/artgen/glyphs.h"

#include <algorithm>
#include <cmath>

namespace artgen::glyphs {

Sdf Cross(Vec2 c, float s, float t) {
    float k = s * 0.33f;
    return Union(Capsule(c + Vec2{-k, -k}, c + Vec2{k, k}, t), Capsule(c + Vec2{-k, k}, c + Vec2{k, -k}, t));
}

Sdf Plus(Vec2 c, float s, float t) {
    float k = s * 0.36f;
    return Union(Capsule(c + Vec2{-k, 0}, c + Vec2{k, 0}, t), Capsule(c + Vec2{0, -k}, c + Vec2{0, k}, t));
}

Sdf Check(Vec2 c, float s, float t) {
    // Both strokes end at this same point, so the joint closes without a gap at any thickness.
    Vec2 corner = c + Vec2{-0.08f * s, 0.24f * s};
    return Union(Capsule(c + Vec2{-0.34f * s, -0.02f * s}, corner, t), Capsule(corner, c + Vec2{0.36f * s, -0.28f * s}, t));
}

Sdf ArrowLeft(Vec2 c, float s) {
    float t = 0.095f * s;
    Vec2 tip = c + Vec2{-0.34f * s, 0.0f};
    return Union({Capsule(tip, c + Vec2{-0.04f * s, -0.30f * s}, t), Capsule(tip, c + Vec2{-0.04f * s, 0.30f * s}, t),
                  Capsule(tip, c + Vec2{0.36f * s, 0.0f}, t)});
}

Sdf PauseBars(Vec2 c, float s) {
    Vec2 half{0.095f * s, 0.32f * s};
    return Union(Box(c + Vec2{-0.16f * s, 0}, half, 0.06f * s), Box(c + Vec2{0.16f * s, 0}, half, 0.06f * s));
}

Sdf Gear(Vec2 c, float s) {
    std::vector<Sdf> teeth;
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * kPi / 4.0f;
        Vec2 at = c + FromAngle(a) * (0.36f * s);
        // Each tooth is built at its place and then turned about its own centre, so its long side
        // points outwards. It spans 0.25s to 0.47s from the gear's centre and so overlaps the
        // 0.31s body.
        teeth.push_back(Rotate(Box(at, {0.11f * s, 0.085f * s}, 0.03f * s), at, a));
    }
    Sdf body = SmoothUnion(Circle(c, 0.31f * s), Union(std::move(teeth)), 0.05f * s);
    // The hole is cut last, after the smooth union, so blending cannot affect its edge.
    return Subtract(body, Circle(c, 0.12f * s));
}

Sdf Speaker(Vec2 c, float s) {
    Sdf box = Box(c + Vec2{-0.27f * s, 0}, {0.09f * s, 0.12f * s}, 0.03f * s);
    Sdf cone = Polygon({c + Vec2{-0.22f * s, -0.12f * s}, c + Vec2{0.0f, -0.32f * s}, c + Vec2{0.0f, 0.32f * s},
                        c + Vec2{-0.22f * s, 0.12f * s}});
    // The outer Grow cancels the cone's shrink, so the cone returns to its size while the box
    // alone ends up 0.02s larger on each side.
    return Grow(Union(box, Grow(cone, -0.02f * s)), 0.02f * s);
}

Sdf SoundWaves(Vec2 c, float s) {
    Vec2 o = c + Vec2{0.0f, 0.0f};
    return Union(Arc(o, 0.19f * s, 0.05f * s, -0.75f, 0.75f), Arc(o, 0.36f * s, 0.05f * s, -0.8f, 0.8f));
}

Sdf MusicNotes(Vec2 c, float s) {
    Vec2 headA = c + Vec2{-0.22f * s, 0.26f * s}, headB = c + Vec2{0.18f * s, 0.18f * s};
    Sdf heads = Union(Rotate(Ellipse(headA, {0.14f * s, 0.10f * s}), headA, -0.35f),
                      Rotate(Ellipse(headB, {0.14f * s, 0.10f * s}), headB, -0.35f));
    float stemA = headA.x + 0.10f * s, stemB = headB.x + 0.10f * s;
    float w = 0.038f * s;
    Sdf stems = Union(Box({stemA, c.y - 0.04f * s}, {w, 0.29f * s}), Box({stemB, c.y - 0.12f * s}, {w, 0.29f * s}));
    // The beam's top corners match the stem tops: 0.04 + 0.29 = 0.33 above centre on the left and
    // 0.12 + 0.29 = 0.41 on the right. Moving a stem means moving the beam too.
    Sdf beam = Polygon({{stemA - w, c.y - 0.33f * s}, {stemB + w, c.y - 0.41f * s}, {stemB + w, c.y - 0.27f * s},
                        {stemA - w, c.y - 0.19f * s}});
    return Union({heads, stems, beam});
}

Sdf Slash(Vec2 c, float s, float t) {
    float k = s * 0.38f;
    return Capsule(c + Vec2{-k, -k}, c + Vec2{k, k}, t);
}

Sdf QuestionMark(Vec2 c, float s) {
    float r = 0.20f * s, t = 0.085f * s;
    Vec2 hook = c + Vec2{0.0f, -0.16f * s};
    // The arc ends at angle pi/2, straight below `hook` at radius r, which is this point, so the
    // stem continues from it.
    Vec2 bend = hook + Vec2{0.0f, r};
    return Union({Arc(hook, r, t, kPi * 1.02f, kPi * 0.5f), Capsule(bend, bend + Vec2{0, 0.10f * s}, t),
                  Circle(c + Vec2{0.0f, 0.34f * s}, 0.09f * s)});
}

Sdf Shield(Vec2 c, float s) {
    return Grow(Polygon({c + Vec2{-0.36f * s, -0.34f * s}, c + Vec2{0.0f, -0.44f * s}, c + Vec2{0.36f * s, -0.34f * s},
                         c + Vec2{0.33f * s, 0.06f * s}, c + Vec2{0.0f, 0.42f * s}, c + Vec2{-0.33f * s, 0.06f * s}}),
                0.03f * s);
}

Sdf PlayTriangle(Vec2 c, float s) {
    float r = 0.06f * s;
    // Taking 2r off an equilateral triangle's corner radius moves its sides in by r, and growing
    // by r puts them back. At s = 100 the sides lie 28 / 2 + 6 = 20 from the centre, as for a
    // sharp triangle of radius 40.
    return Grow(RegularPolygon(c + Vec2{0.06f * s, 0}, 0.40f * s - 2.0f * r, 3, kPi / 2.0f), r);
}

Sdf Star(Vec2 c, float s) {
    float r = 0.05f * s;
    return Grow(RegularStar(c + Vec2{0, 0.04f * s}, 0.50f * s - r, 0.24f * s - r * 0.5f, 5), r);
}

Sdf Gem(Vec2 c, float s) {
    return Grow(Polygon({c + Vec2{-0.26f * s, -0.30f * s}, c + Vec2{0.26f * s, -0.30f * s},
                         c + Vec2{0.46f * s, -0.08f * s}, c + Vec2{0.0f, 0.42f * s}, c + Vec2{-0.46f * s, -0.08f * s}}),
                0.02f * s);
}

// Measures distance along the ray from the centre, comparing r with each winding that crosses the
// ray. With s = 100 and 2 turns, windings are 25 apart; a point 20 to the right of the centre is 5
// from the nearest, and half width 4 leaves distance 1. `turns` must be above zero, since b
// divides by it.
Sdf Spiral(Vec2 c, float s, float turns, float halfWidth) {
    const float maxRadius = 0.5f * s;
    const float maxAngle = turns * 2.0f * kPi;
    const float b = maxRadius / maxAngle;  // radius grows by b per radian
    const Vec2 end = c + FromAngle(maxAngle) * maxRadius;
    return [=](Vec2 p) {
        Vec2 q = p - c;
        float r = Length(q);
        float a = std::atan2(q.y, q.x);
        // atan2 returns negative angles for the upper half; shifting them makes theta start on the
        // first winding instead of at a negative radius.
        if (a < 0.0f) a += 2.0f * kPi;
        float best = Length(q);  // the centre end
        for (float theta = a; theta <= maxAngle; theta += 2.0f * kPi) best = std::min(best, std::fabs(r - b * theta));
        best = std::min(best, Length(p - end));
        return best - halfWidth;
    };
}

FlowerShapes Flower(Vec2 c, float s, int petals) {
    std::vector<Sdf> parts;
    for (int i = 0; i < petals; ++i) {
        float a = -kPi / 2.0f + static_cast<float>(i) * 2.0f * kPi / static_cast<float>(petals);
        Vec2 at = c + FromAngle(a) * (0.25f * s);
        parts.push_back(Rotate(Ellipse(at, {0.22f * s, 0.17f * s}), at, a));
    }
    return {Union(std::move(parts)), Circle(c, 0.15f * s)};
}

HammerShapes Hammer(Vec2 c, float s, float angle) {
    Vec2 headCentre = c + Vec2{0.0f, -0.22f * s};
    Sdf head = Union(Box(headCentre, {0.30f * s, 0.14f * s}, 0.05f * s),
                     Box(headCentre + Vec2{-0.30f * s, 0}, {0.05f * s, 0.17f * s}, 0.03f * s));
    head = Union(head, Box(headCentre + Vec2{0.30f * s, 0}, {0.05f * s, 0.17f * s}, 0.03f * s));
    Sdf handle = Capsule(c + Vec2{0.0f, -0.10f * s}, c + Vec2{0.0f, 0.46f * s}, 0.065f * s);
    // Both parts turn about the shared centre `c`, not their own centres, so the handle stays
    // inside the head at any angle.
    return {Rotate(head, c, angle), Rotate(handle, c, angle)};
}

HandShapes PointingHand(Vec2 c, float s) {
    Vec2 tip = c + Vec2{-0.08f * s, -0.36f * s};
    Sdf finger = Capsule(tip, c + Vec2{-0.08f * s, 0.02f * s}, 0.085f * s);
    Sdf palm = Box(c + Vec2{0.04f * s, 0.13f * s}, {0.21f * s, 0.18f * s}, 0.10f * s);
    std::vector<Sdf> knuckles;
    for (int i = 0; i < 3; ++i)
        knuckles.push_back(Circle(c + Vec2{(0.06f + 0.085f * static_cast<float>(i)) * s, -0.02f * s}, 0.075f * s));
    Sdf thumb = Capsule(c + Vec2{-0.10f * s, 0.16f * s}, c + Vec2{-0.25f * s, 0.04f * s}, 0.07f * s);
    Sdf hand = SmoothUnion(SmoothUnion(palm, Union(std::move(knuckles)), 0.04f * s), Union(finger, thumb), 0.05f * s);
    Sdf cuff = Box(c + Vec2{0.04f * s, 0.38f * s}, {0.21f * s, 0.075f * s}, 0.03f * s);
    // The finger's round end reaches 0.085s beyond `tip`, so the reported fingertip is moved up by
    // that radius and must follow it.
    return {hand, cuff, tip + Vec2{0.0f, -0.085f * s}};
}

}  // namespace artgen::glyphs
