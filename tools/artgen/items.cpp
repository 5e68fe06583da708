// The six coloured items, their striped forms, and the effects drawn around items while
// chaining (outline, glow, highlight wheel, chain line, destroy burst, particles).
#include <cmath>
#include <string>

#include "tools/artgen/brush.h"
#include "tools/artgen/catalogue.h"
#include "tools/artgen/item_art.h"

namespace artgen {

namespace {

constexpr float kRadius = kItemRadius;

// What a striped item clears: the stripes run along the direction of the blast.
enum class Stripes { Horizontal, Vertical, Cross, DiagonalUp, DiagonalDown, Eight };

void DrawItem(Canvas& canvas, int colour, const std::function<void(Canvas&, const Extent&)>& decorate = {}) {
    DrawItemBody(canvas, style::kItems[static_cast<size_t>(colour)].colour, decorate);
    DrawItemSymbol(canvas, colour, canvas.centre(), 2.0f * kItemRadius * style::kSymbolSize);
}

// Light bands across the body along each blast direction, shaded with the body so they sit
// in its surface instead of floating over it.
void DrawStripes(Canvas& canvas, int colour, Stripes kind) {
    Vec2 c = canvas.centre();
    Sdf body = Circle(c, kRadius);
    std::vector<float> angles;
    switch (kind) {
        case Stripes::Horizontal: angles = {0.0f}; break;
        case Stripes::Vertical: angles = {kPi / 2.0f}; break;
        case Stripes::Cross: angles = {0.0f, kPi / 2.0f}; break;
        case Stripes::DiagonalUp: angles = {-kPi / 4.0f}; break;
        case Stripes::DiagonalDown: angles = {kPi / 4.0f}; break;
        case Stripes::Eight: angles = {0.0f, kPi / 4.0f, kPi / 2.0f, 3.0f * kPi / 4.0f}; break;
    }
    const bool eight = kind == Stripes::Eight;
    std::vector<Sdf> bands;
    for (float a : angles) {
        Vec2 along = FromAngle(a), across = FromAngle(a + kPi / 2.0f);
        // Single blasts get a pair of broad bands beside the symbol; the eight-way one gets
        // one narrower band per line through the centre, a star of light.
        std::vector<float> offsets = eight ? std::vector<float>{0.0f} : std::vector<float>{-0.52f, 0.52f};
        float half = eight ? kRadius * 0.12f : kRadius * 0.17f;
        for (float o : offsets) {
            Vec2 mid = c + across * (o * kRadius);
            bands.push_back(Capsule(mid - along * (kRadius * 1.3f), mid + along * (kRadius * 1.3f), half));
        }
    }
    Sdf stripes = Intersect(Union(std::move(bands)), Grow(body, -1.0f));
    Rgba base = style::kItems[static_cast<size_t>(colour)].colour;
    Rgba light = Mix(base, style::kWhite, 0.62f);
    canvas.Fill(Grow(stripes, 2.0f), WithAlpha(Tone(base, -0.35f), 0.55f), Blend::Atop);
    canvas.Fill(stripes, Shaded(body, light, c.y - kRadius, c.y + kRadius, style::kBevelWidth), Blend::Atop);
}

// A white ring that hugs an item, for the selected state; tinted at run time.
void DrawItemOutline(Canvas& canvas) {
    Vec2 c = canvas.centre();
    float r = kRadius + style::kOutlineWidth + 4.0f;
    Sdf ring = Shell(Circle(c, r), 4.0f);
    DrawGlow(canvas, ring, WithAlpha(style::kWhite, 0.65f), 10.0f);
    canvas.Fill(ring, style::kWhite);
}

void DrawItemGlow(Canvas& canvas) {
    Vec2 c = canvas.centre();
    float r = static_cast<float>(canvas.width()) * 0.5f;
    canvas.Field(Circle(c, 1.0f), r, [=](const Fragment& f) {
        float t = Clamp01(Length(f.p - c) / r);
        float a = style::kGlowAlpha * (1.0f - t) * (1.0f - t * 0.6f);
        return Rgba{1, 1, 1, a};
    });
}

// Eight rounded dashes on a ring; the game spins it around the item the chain starts from.
void DrawHighlightWheel(Canvas& canvas) {
    Vec2 c = canvas.centre();
    float r = kRadius + style::kOutlineWidth + 8.0f;
    std::vector<Sdf> dashes;
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * kPi / 4.0f;
        dashes.push_back(Arc(c, r, 4.0f, a - 0.22f, a + 0.22f));
    }
    Sdf wheel = Union(std::move(dashes));
    DrawGlow(canvas, wheel, WithAlpha(style::kWhite, 0.6f), 7.0f);
    canvas.Fill(Grow(wheel, 2.0f), WithAlpha(style::kInk, 0.45f));
    canvas.Fill(wheel, style::kWhite);
}

// One stretchable piece of the line drawn through a chain: even along x so it can be scaled
// to any length, a white core (tinted to the chain's colour) between dark edges.
void DrawChainLine(Canvas& canvas) {
    float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    Sdf band = Box({w * 0.5f, h * 0.5f}, {w, h * 0.22f});
    DrawGlow(canvas, band, WithAlpha(style::kWhite, 0.5f), h * 0.25f);
    canvas.Fill(Grow(band, 3.0f), WithAlpha(style::kInk, 0.7f));
    canvas.Fill(band, [=](const Fragment& f) {
        float t = std::fabs(f.p.y - h * 0.5f) / (h * 0.22f);
        return Rgba{1, 1, 1, 1.0f - 0.25f * t * t};
    });
}

void DrawChainLineDot(Canvas& canvas) {
    Vec2 c = canvas.centre();
    float r = static_cast<float>(canvas.width()) * 0.30f;
    canvas.Fill(Circle(c, r + 3.0f), WithAlpha(style::kInk, 0.7f));
    canvas.Fill(Circle(c, r), style::kWhite);
}

// The burst left where an item pops: rays, a ring and sparks, white so it takes the item's
// colour as a tint.
void DrawExplosion(Canvas& canvas) {
    Vec2 c = canvas.centre();
    float s = static_cast<float>(canvas.width()) / 128.0f;
    std::vector<Sdf> rays;
    for (int i = 0; i < 10; ++i) {
        float a = static_cast<float>(i) * 2.0f * kPi / 10.0f;
        float len = (i % 2 == 0 ? 54.0f : 40.0f) * s;
        rays.push_back(Capsule(c + FromAngle(a) * (22.0f * s), c + FromAngle(a) * len, (i % 2 == 0 ? 5.0f : 3.5f) * s));
    }
    Sdf burst = Union(std::move(rays));
    DrawGlow(canvas, Circle(c, 26.0f * s), WithAlpha(style::kWhite, 0.8f), 30.0f * s);
    DrawGlow(canvas, burst, WithAlpha(style::kWhite, 0.6f), 6.0f * s);
    canvas.Fill(burst, style::kWhite);
    canvas.Fill(Shell(Circle(c, 20.0f * s), 3.0f * s), style::kWhite);
    canvas.Fill(RegularStar(c, 16.0f * s, 6.0f * s, 4), style::kWhite);
}

void DrawSparkle(Canvas& canvas) {
    Vec2 c = canvas.centre();
    float r = static_cast<float>(canvas.width()) * 0.5f;
    Sdf star = Grow(RegularStar(c, r * 0.86f, r * 0.16f, 4), 0.5f);
    DrawGlow(canvas, Circle(c, r * 0.15f), WithAlpha(style::kWhite, 0.9f), r * 0.6f);
    canvas.Fill(star, style::kWhite);
}

void DrawSoftDot(Canvas& canvas) {
    Vec2 c = canvas.centre();
    float r = static_cast<float>(canvas.width()) * 0.5f;
    canvas.Field(Circle(c, r * 0.45f), r * 0.55f, [=](const Fragment& f) {
        float a = f.distance <= 0.0f ? 1.0f : 1.0f - SmoothStep(0.0f, r * 0.55f, f.distance);
        return Rgba{1, 1, 1, a};
    });
}

void DrawParticleStar(Canvas& canvas) {
    Vec2 c = canvas.centre();
    float r = static_cast<float>(canvas.width()) * 0.5f;
    BodyLook look = Look(r / 64.0f, 0.0f, 10.0f);
    DrawBody(canvas, Grow(RegularStar({c.x, c.y + r * 0.06f}, r * 0.84f, r * 0.38f, 5), r * 0.06f), style::kWhite, look);
}

const char* StripeName(Stripes kind) {
    switch (kind) {
        case Stripes::Horizontal: return "horizontal";
        case Stripes::Vertical: return "vertical";
        case Stripes::Cross: return "cross";
        case Stripes::DiagonalUp: return "diagonal_up";
        case Stripes::DiagonalDown: return "diagonal_down";
        case Stripes::Eight: return "eight";
    }
    return "";
}

}  // namespace

void AddItemSprites(std::vector<SpriteDef>& out) {
    const int size = style::kItemSize;
    for (int colour = 0; colour < static_cast<int>(style::kItems.size()); ++colour) {
        std::string name = "item_color" + std::to_string(colour + 1);
        out.push_back({name, size, size, ItemMeta(), [colour](Canvas& c) { DrawItem(c, colour); }});
        for (Stripes kind : {Stripes::Horizontal, Stripes::Vertical, Stripes::Cross, Stripes::DiagonalUp, Stripes::DiagonalDown,
                             Stripes::Eight}) {
            out.push_back({name + "_striped_" + StripeName(kind), size, size, ItemMeta(), [colour, kind](Canvas& c) {
                               DrawItem(c, colour, [&](Canvas& cc, const Extent&) { DrawStripes(cc, colour, kind); });
                           }});
        }
    }
    out.push_back({"item_outline", 160, 160, ItemMeta(), DrawItemOutline});
    out.push_back({"item_glow", 192, 192, ItemMeta(), DrawItemGlow});
    out.push_back({"item_highlight_wheel", 176, 176, ItemMeta(), DrawHighlightWheel});
    out.push_back({"chain_line", 64, 40, ItemMeta(), DrawChainLine});
    out.push_back({"chain_line_dot", 40, 40, ItemMeta(), DrawChainLineDot});
    out.push_back({"explosion1", 128, 128, ItemMeta(), DrawExplosion});
    out.push_back({"particle_sparkle", 48, 48, ItemMeta(), DrawSparkle});
    out.push_back({"particle_dot", 32, 32, ItemMeta(), DrawSoftDot});
    out.push_back({"particle_star", 48, 48, ItemMeta(), DrawParticleStar});
}

}  // namespace artgen
