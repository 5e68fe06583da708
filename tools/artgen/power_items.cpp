// Special items and their effects: multicolour item, spiral bomb, flowers, diamond, potion,
// secret item, touch counter, striped arrow, explosion wave and stripe beam.
#include <cmath>
#include <string>

#include "tools/artgen/catalogue.h"
#include "tools/artgen/glyphs.h"
#include "tools/artgen/item_art.h"

namespace artgen {

namespace {

constexpr Rgba kBombBody = Hex(0x3C3F8C);
constexpr Rgba kSpiralLine = Hex(0x9BE7FF);
constexpr Rgba kFuse = Hex(0x8A5A3A);
constexpr Rgba kFlowerCentre = Hex(0xFFD23F);
constexpr Rgba kDiamond = Hex(0x9FE9FF);
constexpr Rgba kGlass = Hex(0xDDF4FF);
constexpr Rgba kPotion = Hex(0xF0509C);
constexpr Rgba kCork = Hex(0xC98A50);
constexpr Rgba kSecret = Hex(0x6B4FD6);

// Six wedges, one per item colour, around a white spark: matches any colour.
void DrawMulticolor(Canvas& canvas) {
    Vec2 c = canvas.centre();
    DrawItemBody(canvas, style::kWhite, [&](Canvas& cv, const Extent& e) {
        Sdf body = Circle(c, kItemRadius);
        for (size_t i = 0; i < style::kItems.size(); ++i) {
            float a0 = -kPi / 2.0f + static_cast<float>(i) * kPi / 3.0f;
            cv.Fill(Intersect(Wedge(c, kItemRadius + 4.0f, a0, a0 + kPi / 3.0f), body),
                    Shaded(body, style::kItems[i].colour, e.top, e.bottom, style::kBevelWidth), Blend::Atop);
        }
    });
    DrawGlow(canvas, Circle(c, 12.0f), WithAlpha(style::kWhite, 0.9f), 22.0f);
    BodyLook look = Look(1.0f, 3.5f, 6.0f, 0.0f);
    DrawBody(canvas, Grow(RegularStar(c, 24.0f, 8.0f, 4), 2.0f), style::kWhite, look);
}

void DrawSpiralBomb(Canvas& canvas) {
    Vec2 c = canvas.centre() + Vec2{0.0f, 5.0f};
    float r = kItemRadius * 0.9f;
    Vec2 dir = FromAngle(-kPi / 3.0f);
    Sdf fuse = Capsule(c + dir * (r * 0.9f), c + dir * (r + 9.0f), 4.0f);
    BodyLook fuseLook = Look(1.0f, 3.0f, 4.0f, 0.0f);
    DrawBody(canvas, fuse, kFuse, fuseLook);
    Sdf body = Circle(c, r);
    DrawBody(canvas, body, kBombBody, {}, [&](Canvas& cv, const Extent& e) {
        Sdf spiral = glyphs::Spiral(c, r * 1.55f, 2.2f, 4.2f);
        cv.Fill(Grow(spiral, 2.0f), WithAlpha(Tone(kBombBody, -0.4f), 0.8f), Blend::Atop);
        cv.Fill(spiral, Shaded(body, kSpiralLine, e.top, e.bottom, style::kBevelWidth), Blend::Atop);
    });
    Vec2 sparkAt = c + dir * (r + 14.0f);
    DrawGlow(canvas, Circle(sparkAt, 4.0f), WithAlpha(style::kGold, 0.9f), 10.0f);
    canvas.Fill(Grow(RegularStar(sparkAt, 9.0f, 3.5f, 5), 0.8f), Hex(0xFFF3A0));
}

void DrawFlowerShape(Canvas& canvas, Vec2 c, float s, float scale) {
    glyphs::FlowerShapes f = glyphs::Flower(c, s);
    BodyLook look = Look(scale);
    DrawBody(canvas, f.petals, style::kPink, look);
    BodyLook heart = look;
    heart.outline = 3.5f;
    heart.bevel = 8.0f;
    DrawBody(canvas, f.heart, kFlowerCentre, heart);
}

// The flower that flies off when a flower item is matched.
void DrawFlower(Canvas& canvas) { DrawFlowerShape(canvas, canvas.centre(), 112.0f, 1.0f); }

void DrawFlowerItem(Canvas& canvas) {
    DrawItemBody(canvas, style::kLeaf);
    DrawFlowerShape(canvas, canvas.centre(), 76.0f, 0.7f);
}

void DrawDiamond(Canvas& canvas) {
    Vec2 c = canvas.centre() + Vec2{0.0f, 2.0f};
    const float s = 112.0f;
    Sdf gem = glyphs::Gem(c, s);
    BodyLook look = Look(1.0f, style::kOutlineWidth, 8.0f, 0.0f);
    DrawBody(canvas, gem, kDiamond, look, [&](Canvas& cv, const Extent&) {
        // Facets: a bright table on top, darker pavilion faces below it.
        float top = c.y - 0.30f * s, girdle = c.y - 0.08f * s, tip = c.y + 0.42f * s;
        Sdf table = Polygon({{c.x - 0.12f * s, top}, {c.x + 0.12f * s, top}, {c.x + 0.20f * s, girdle}, {c.x - 0.20f * s, girdle}});
        Sdf left = Polygon({{c.x - 0.46f * s, girdle}, {c.x - 0.20f * s, girdle}, {c.x, tip}});
        Sdf right = Polygon({{c.x + 0.46f * s, girdle}, {c.x + 0.20f * s, girdle}, {c.x, tip}});
        cv.Fill(table, WithAlpha(style::kWhite, 0.55f), Blend::Atop);
        cv.Fill(left, WithAlpha(Hex(0x3C8CE0), 0.35f), Blend::Atop);
        cv.Fill(right, WithAlpha(Hex(0x1C5CB0), 0.45f), Blend::Atop);
        Sdf lines = Union({Shell(table, 1.2f), Shell(left, 1.2f), Shell(right, 1.2f)});
        cv.Fill(lines, WithAlpha(OutlineOf(kDiamond), 0.45f), Blend::Atop);
    });
    Vec2 glint = c + Vec2{-0.22f * s, -0.18f * s};
    canvas.Fill(Grow(RegularStar(glint, 11.0f, 2.5f, 4), 0.6f), style::kWhite);
}

void DrawPotion(Canvas& canvas) {
    Vec2 c = canvas.centre();
    Vec2 bulb = c + Vec2{0.0f, 16.0f};
    Sdf glass = SmoothUnion(Circle(bulb, 38.0f), Box(c + Vec2{0.0f, -28.0f}, {12.0f, 18.0f}, 4.0f), 8.0f);
    glass = Union(glass, Box(c + Vec2{0.0f, -44.0f}, {17.0f, 5.0f}, 4.0f));
    Sdf cork = Box(c + Vec2{0.0f, -53.0f}, {11.0f, 7.0f}, 3.0f);
    BodyLook corkLook = Look(1.0f, 4.0f, 5.0f, 0.0f);
    DrawBody(canvas, cork, kCork, corkLook);
    DrawBody(canvas, glass, kGlass, {}, [&](Canvas& cv, const Extent&) {
        Sdf liquid = Intersect(Grow(Circle(bulb, 38.0f), -5.0f), HalfPlane(c + Vec2{0.0f, 8.0f}, {0.0f, -1.0f}));
        Extent le = Measure(cv, liquid);
        cv.Fill(liquid, Shaded(liquid, kPotion, le.top, le.bottom, 12.0f), Blend::Atop);
        cv.Fill(Box(c + Vec2{0.0f, 9.5f}, {34.0f, 1.6f}, 1.5f), WithAlpha(Tone(kPotion, 0.5f), 0.9f), Blend::Atop);
        for (Vec2 b : {Vec2{-12.0f, 26.0f}, Vec2{8.0f, 38.0f}, Vec2{14.0f, 20.0f}})
            cv.Fill(Circle(c + b, b.y > 30.0f ? 3.5f : 5.0f), WithAlpha(style::kWhite, 0.6f), Blend::Atop);
    });
}

// A wrapped mystery ball; the game swaps it for the real item when revealed.
void DrawSecretCovered(Canvas& canvas) {
    Vec2 c = canvas.centre();
    DrawItemBody(canvas, kSecret, [&](Canvas& cv, const Extent&) {
        // Faint dots make the wrapping read as wrapping, not as a seventh colour.
        for (int i = 0; i < 12; ++i) {
            float a = static_cast<float>(i) * kPi / 6.0f;
            cv.Fill(Circle(c + FromAngle(a) * (kItemRadius * 0.78f), 3.5f), WithAlpha(style::kWhite, 0.28f), Blend::Atop);
        }
    });
    Sdf mark = glyphs::QuestionMark(c + Vec2{0.0f, 2.0f}, 70.0f);
    DrawShadow(canvas, Grow(mark, 3.5f), 3.0f, 3.0f, 0.3f);
    BodyLook look = Look(1.0f, 3.5f, 6.0f, 0.0f);
    DrawBody(canvas, mark, style::kGold, look);
}

// The empty glass bubble left once the secret is out; drawn over the item it held.
void DrawSecretRevealed(Canvas& canvas) {
    Vec2 c = canvas.centre();
    Sdf bubble = Circle(c, kItemRadius + 3.0f);
    canvas.Fill(bubble, [&](const Fragment& f) {
        float edge = Clamp01(1.0f + f.distance / 14.0f);
        return Rgba{0.85f, 0.95f, 1.0f, 0.10f + 0.45f * edge * edge};
    });
    canvas.Fill(Shell(bubble, 2.0f), WithAlpha(style::kWhite, 0.85f));
    Sdf cap = Intersect(Grow(bubble, -6.0f), Ellipse(c + Vec2{-8.0f, -30.0f}, {34.0f, 16.0f}));
    DrawGloss(canvas, cap, c.y - 48.0f, c.y - 14.0f, 0.75f);
    canvas.Fill(Grow(RegularStar(c + Vec2{30.0f, -30.0f}, 10.0f, 2.5f, 4), 0.5f), style::kWhite);
}

// Where the game prints how many touches an item still needs.
void DrawTouchCounterBubble(Canvas& canvas) {
    Vec2 c = canvas.centre();
    BodyLook look = Look(0.5f, 7.0f, style::kBevelWidth, 0.45f);
    DrawBody(canvas, Circle(c, 24.0f), style::kWhite, look);
}

// The chain counter's bubble in an item colour, so the count reads in the chain's colour.
void DrawChainCounterBubble(Canvas& canvas, Rgba colour) {
    Vec2 c = canvas.centre();
    float r = static_cast<float>(canvas.width()) * 0.36f;
    DrawBody(canvas, Circle(c, r), colour, Look(1.0f, 5.0f));
}

// A double-headed arrow along x, white so the counter can dim it; one per stripe direction.
void DrawTouchCounterArrow(Canvas& canvas) {
    float w = static_cast<float>(canvas.width());
    float h = static_cast<float>(canvas.height());
    Vec2 c = canvas.centre();
    float margin = 6.0f;
    float headLength = h * 0.62f;
    float headHalf = h * 0.36f;
    Sdf shaft = Box(c, {w * 0.5f - margin - headLength * 0.5f, h * 0.11f}, h * 0.04f);
    Sdf left = Polygon({{margin, c.y}, {margin + headLength, c.y - headHalf}, {margin + headLength, c.y + headHalf}});
    Sdf right = Polygon(
        {{w - margin, c.y}, {w - margin - headLength, c.y + headHalf}, {w - margin - headLength, c.y - headHalf}});
    DrawBody(canvas, Grow(Union({shaft, left, right}), 1.5f), style::kWhite, Look(0.5f, 4.0f, 3.0f, 0.0f));
}

// The arrow a striped item wears along each of its lines: a slim double-headed arrow across
// the item, white with a dark rim so it reads on every item colour and on the stripes.
void DrawStripedArrow(Canvas& canvas) {
    float w = static_cast<float>(canvas.width());
    float h = static_cast<float>(canvas.height());
    Vec2 c = canvas.centre();
    float margin = 5.0f;
    float headLength = h * 0.5f;
    float headHalf = h * 0.32f;
    Sdf shaft = Box(c, {w * 0.5f - margin - headLength * 0.5f, h * 0.08f}, h * 0.04f);
    Sdf left = Polygon({{margin, c.y}, {margin + headLength, c.y - headHalf}, {margin + headLength, c.y + headHalf}});
    Sdf right = Polygon(
        {{w - margin, c.y}, {w - margin - headLength, c.y + headHalf}, {w - margin - headLength, c.y - headHalf}});
    DrawBody(canvas, Grow(Union({shaft, left, right}), 1.0f), style::kWhite, Look(0.5f, 3.0f, 2.0f, 0.0f));
}

void DrawWaveRing(Canvas& canvas) {
    Vec2 c = canvas.centre();
    float r = static_cast<float>(canvas.width()) * 0.40f;
    float reach = static_cast<float>(canvas.width()) * 0.5f - r - 1.0f;
    canvas.Field(Shell(Circle(c, r), 3.0f), reach, [=](const Fragment& f) {
        float d = Length(f.p - c) - r;
        // Sharp leading edge outside, a long soft wake inside.
        float a = d > 0.0f ? 1.0f - SmoothStep(0.0f, reach, d * 2.2f) : 1.0f - SmoothStep(0.0f, reach * 1.8f, -d);
        return Rgba{1, 1, 1, a};
    });
}

// A beam of light even along its length, so it stretches across a row or column.
void DrawStripeBeam(Canvas& canvas) {
    float h = static_cast<float>(canvas.height());
    canvas.PaintAll([=](Vec2 p) {
        float d = std::fabs(p.y - h * 0.5f) / (h * 0.5f);
        float core = 1.0f - SmoothStep(0.10f, 0.22f, d);
        float glow = (1.0f - d) * (1.0f - d);
        return Rgba{1, 1, 1, Clamp01(core + 0.7f * glow)};
    });
}

}  // namespace

void AddSpecialSprites(std::vector<SpriteDef>& out) {
    const int size = style::kItemSize;
    out.push_back({"item_multicolor", size, size, ItemMeta(), DrawMulticolor});
    out.push_back({"item_spiral_bomb", size, size, ItemMeta(), DrawSpiralBomb});
    out.push_back({"flower", size, size, ItemMeta(), DrawFlower});
    out.push_back({"item_flower", size, size, ItemMeta(), DrawFlowerItem});
    out.push_back({"item_diamond", size, size, ItemMeta(), DrawDiamond});
    out.push_back({"potion", size, size, ItemMeta(), DrawPotion});
    out.push_back({"secret_item_covered", size, size, ItemMeta(), DrawSecretCovered});
    out.push_back({"secret_item_revealed", size, size, ItemMeta(), DrawSecretRevealed});
    out.push_back({"touch_counter_bubble", 64, 64, ItemMeta(), DrawTouchCounterBubble});
    for (size_t colour = 0; colour < style::kItems.size(); ++colour) {
        const Rgba tone = style::kItems[colour].colour;
        out.push_back({"touch_counter_bubble_color" + std::to_string(colour + 1), size, size, ItemMeta(),
                       [tone](Canvas& c) { DrawChainCounterBubble(c, tone); }});
    }
    out.push_back({"touch_counter_arrow", 256, 64, ItemMeta(), DrawTouchCounterArrow});
    out.push_back({"striped_arrow", 128, 40, ItemMeta(), DrawStripedArrow});
    out.push_back({"explosion_wave_ring", 256, 256, ItemMeta(), DrawWaveRing});
    out.push_back({"stripe_beam", 256, 64, ItemMeta(), DrawStripeBeam, style::kTextureSupersample});
}

}  // namespace artgen
