// The level map: level nodes in their three states, star counts, path dots and the character.
#include <string>

#include "tools/artgen/catalogue.h"
#include "tools/artgen/glyphs.h"
#include "tools/artgen/item_art.h"

namespace artgen {

namespace {

constexpr Rgba kCharacter = Hex(0x43C6B4);

enum class Node { Locked, Open, Current };

// A round stepping stone; the game prints the level number on open and current nodes.
void DrawNode(Canvas& canvas, Node state) {
    Vec2 c = canvas.centre() + Vec2{0.0f, -4.0f};
    if (state == Node::Current) {
        DrawGlow(canvas, Circle(c, 46.0f), WithAlpha(style::kGold, 0.8f), 16.0f);
    }
    Rgba colour = state == Node::Locked ? style::kDisabled : (state == Node::Open ? style::kBlue : style::kGold);
    DrawRaised(canvas, Circle(c, 44.0f), colour, 8.0f, Look(0.9f));
    canvas.Fill(Shell(Circle(c, 35.0f), 1.8f), WithAlpha(style::kWhite, 0.4f), Blend::Atop);
    if (state == Node::Locked) {
        // A small padlock instead of a number.
        Vec2 l = c + Vec2{0.0f, 2.0f};
        Sdf shackle = Union({Arc(l + Vec2{0.0f, -8.0f}, 12.0f, 4.0f, kPi, 2.0f * kPi),
                             Capsule(l + Vec2{-12.0f, -8.0f}, l + Vec2{-12.0f, 0.0f}, 4.0f),
                             Capsule(l + Vec2{12.0f, -8.0f}, l + Vec2{12.0f, 0.0f}, 4.0f)});
        DrawBody(canvas, shackle, style::kMetal, Look(0.5f, 5.0f, 5.0f, 0.0f));
        Sdf body = Box(l + Vec2{0.0f, 10.0f}, {19.0f, 14.0f}, 5.0f);
        DrawBody(canvas, body, style::kBrass, Look(0.6f, 5.0f, 8.0f, 0.4f), [&](Canvas& cv, const Extent&) {
            cv.Fill(Union(Circle(l + Vec2{0.0f, 7.0f}, 3.5f), Box(l + Vec2{0.0f, 13.0f}, {2.0f, 5.0f})), style::kInk,
                    Blend::Atop);
        });
    }
}

// Up to three stars in a gentle arc, shown under a played level.
void DrawStars(Canvas& canvas, int earned) {
    float w = static_cast<float>(canvas.width());
    const Vec2 places[3] = {{w * 0.5f - 38.0f, 34.0f}, {w * 0.5f, 26.0f}, {w * 0.5f + 38.0f, 34.0f}};
    for (int i = 0; i < 3; ++i) {
        float size = i == 1 ? 44.0f : 38.0f;
        Sdf star = glyphs::Star(places[i], size);
        if (i < earned) {
            DrawBody(canvas, star, style::kGold, Look(0.4f, 8.0f, 14.0f, 0.7f));
        } else {
            canvas.Fill(Grow(star, 3.0f), WithAlpha(style::kInk, 0.85f));
            canvas.Fill(star, Tone(style::kGreyStar, -0.2f));
        }
    }
}

void DrawPathDot(Canvas& canvas) {
    float r = static_cast<float>(canvas.width()) * 0.5f - 6.0f;
    DrawBody(canvas, Circle(canvas.centre(), r), style::kCream, Look(0.25f, 12.0f, 24.0f, 0.6f));
}

// The player's marker on the map: a round, cheerful creature with the playfield's eyes.
void DrawCharacter(Canvas& canvas) {
    float w = static_cast<float>(canvas.width());
    Vec2 c{w * 0.5f, 92.0f};
    Sdf feet = Union(Ellipse(c + Vec2{-20.0f, 48.0f}, {16.0f, 10.0f}), Ellipse(c + Vec2{20.0f, 48.0f}, {16.0f, 10.0f}));
    DrawBody(canvas, feet, Tone(kCharacter, -0.25f), Look(1.0f, 5.0f, 6.0f, 0.0f));
    Sdf body = SmoothUnion(Circle(c, 48.0f), Ellipse(c + Vec2{0.0f, 14.0f}, {52.0f, 38.0f}), 10.0f);
    DrawBody(canvas, body, kCharacter);
    // A leaf sprouting from the top.
    Vec2 stem = c + Vec2{4.0f, -48.0f};
    Sdf leaf = Rotate(Ellipse(stem + Vec2{12.0f, -12.0f}, {16.0f, 8.0f}), stem + Vec2{12.0f, -12.0f}, -0.6f);
    DrawBody(canvas, Union(leaf, Capsule(stem, stem + Vec2{4.0f, -12.0f}, 3.0f)), style::kLeaf, Look(0.8f, 5.0f, 6.0f, 0.3f));
    for (float side : {-1.0f, 1.0f}) {
        Vec2 e = c + Vec2{side * 17.0f, -8.0f};
        Sdf white = Ellipse(e, {12.0f, 15.0f});
        DrawBody(canvas, white, style::kWhite, Look(0.8f, 4.0f, 6.0f, 0.0f));
        Vec2 pupil = e + Vec2{2.0f, 3.0f};
        canvas.Fill(Intersect(Circle(pupil, 7.0f), white), style::kInk, Blend::Atop);
        canvas.Fill(Circle(pupil + Vec2{-2.5f, -3.0f}, 2.6f), style::kWhite);
        canvas.Fill(Circle(e + Vec2{side * 12.0f, 17.0f}, 6.0f), WithAlpha(style::kPink, 0.55f), Blend::Atop);
    }
    canvas.Fill(Arc(c + Vec2{0.0f, 6.0f}, 12.0f, 2.8f, kPi * 0.2f, kPi * 0.8f), style::kInk);
}

SpriteMeta CharacterMeta() {
    // Stands on its feet: the pivot is at the bottom, where it meets the map.
    SpriteMeta m = UiMeta();
    m.pivot = {0.5f, 0.04f};
    return m;
}

}  // namespace

void AddMapSprites(std::vector<SpriteDef>& out) {
    out.push_back({"map_node_locked", 128, 128, UiMeta(), [](Canvas& c) { DrawNode(c, Node::Locked); }});
    out.push_back({"map_node_open", 128, 128, UiMeta(), [](Canvas& c) { DrawNode(c, Node::Open); }});
    out.push_back({"map_node_current", 128, 128, UiMeta(), [](Canvas& c) { DrawNode(c, Node::Current); }});
    for (int stars = 0; stars <= 3; ++stars)
        out.push_back({"map_stars" + std::to_string(stars), 128, 64, UiMeta(), [stars](Canvas& c) { DrawStars(c, stars); }});
    out.push_back({"map_path_dot", 32, 32, UiMeta(), DrawPathDot});
    out.push_back({"map_character", 128, 160, CharacterMeta(), DrawCharacter});
}

}  // namespace artgen
