// The playfield: level backgrounds, the field's border and fill, water, clouds, eyes.
#include <cmath>
#include <string>

#include "tools/artgen/brush.h"
#include "tools/artgen/catalogue.h"
#include "tools/artgen/hash_noise.h"

namespace artgen {

namespace {

// Paints the scenery around and behind the items, partly by computing a colour per pixel and
// partly by filling signed-distance shapes. AddPlayfieldSprites pairs names and sizes with the
// drawing functions, which keep no state between calls. Strips and fills meant to repeat are built
// from functions whose periods divide the canvas size, so a change of size or period must keep
// that relation or seams appear. Y grows downwards and a negative distance means inside a shape.
constexpr float kTwoPi = 2.0f * kPi;

// ---- backgrounds -----------------------------------------------------------------------------------

// A soft three-stop gradient with light rays from the top and floating light blobs. Every
// background has the same size so levels can swap them freely.
void DrawBackground(Canvas& canvas, int index) {
    // The index is zero-based and must lie within kBackgrounds; the sprite names count from 1.
    const style::BackgroundLook& look = style::kBackgrounds[static_cast<size_t>(index)];
    const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    // The light source lies above the canvas, so d.y below is positive for every pixel. The angle
    // therefore stays within a quarter turn of straight down and never jumps, which would cut a
    // visible line through the rays.
    const Vec2 sun{w * 0.5f, -h * 0.15f};
    canvas.PaintAll([&](Vec2 p) {
        float t = p.y / h;
        // Both halves reach the middle colour at t = 0.5 with zero slope, so no crease shows where
        // they join.
        Rgba c = t < 0.5f ? Mix(look.top, look.middle, SmoothStep(0.0f, 0.5f, t))
                          : Mix(look.middle, look.bottom, SmoothStep(0.5f, 1.0f, t));
        Vec2 d = p - sun;
        float angle = std::atan2(d.x, d.y);
        // Keeps just the upper part of the sine, which leaves gaps between the rays. One ray comes
        // every 2 pi / 11, about 33 degrees.
        float rays = SmoothStep(0.35f, 1.0f, std::sin(angle * 11.0f) * 0.5f + 0.5f);
        float fade = 1.0f - SmoothStep(0.0f, 0.85f, t);
        c = Mix(c, look.bokeh, rays * fade * 0.07f);
        // Reaches zero at 0.75 h from the light, which is 60 percent of the way down directly
        // below it. Squaring makes the fall-off softer.
        float glow = 1.0f - Clamp01(Length(d) / (h * 0.75f));
        c = Mix(c, look.bokeh, glow * glow * 0.18f);
        // Gentle vignette keeps the eye on the field.
        float vx = (p.x / w - 0.5f) * 2.0f, vy = (p.y / h - 0.5f) * 2.0f;
        // Subtracting 0.25 leaves the middle untouched. A corner gives 0.75, the middle of a side
        // edge 0.35 and the middle of the top 0.15.
        float vignette = Clamp01((vx * vx * 0.6f + vy * vy * 0.4f) - 0.25f);
        c = Tone(c, -0.18f * vignette);
        // Whatever alpha the mixing produced, the background has to end up opaque.
        c.a = 1.0f;
        return c;
    });
    // A fixed seed per background gives the same picture on every run and a different layout for
    // each index.
    const uint32_t seed = 101u + static_cast<uint32_t>(index);
    for (uint32_t i = 0; i < 18; ++i) {
        // Each blob uses four consecutive numbers, i * 4 to i * 4 + 3, so position, radius and
        // strength do not depend on each other.
        Vec2 at{Random01(seed, i * 4) * w, Random01(seed, i * 4 + 1) * h};
        // Multiplying the number by itself favours small blobs: 0.5 gives a radius of 40.5 instead
        // of 63, within a range of 18 to 108.
        float r = 18.0f + 90.0f * Random01(seed, i * 4 + 2) * Random01(seed, i * 4 + 2);
        float alpha = 0.05f + 0.08f * Random01(seed, i * 4 + 3);
        float soft = 3.0f + r * 0.12f;
        // The field reaches soft pixels past the edge, exactly where both the body and the rim
        // below have faded to zero, so no hard border shows.
        canvas.Field(Circle(at, r), soft, [=](const Fragment& f) {
            float a = 1.0f - SmoothStep(-soft, soft, f.distance);
            // A slightly brighter rim, as out-of-focus lights have.
            float rim = 1.0f - Clamp01(std::fabs(f.distance + soft) / (soft * 1.5f));
            return WithAlpha(look.bokeh, alpha * (a * 0.8f + rim * 0.35f));
        });
    }
    // Small sparkles, more of them on darker backgrounds where they read as stars.
    int sparkles = Luma(look.middle) < 0.35f ? 60 : 14;
    for (uint32_t i = 0; i < static_cast<uint32_t>(sparkles); ++i) {
        // Sparkles draw three numbers each from a seed 50 higher, apart from the blobs' seeds as
        // long as there are fewer than 50 backgrounds. They stay in the upper 80 percent.
        Vec2 at{Random01(seed + 50u, i * 3) * w, Random01(seed + 50u, i * 3 + 1) * h * 0.8f};
        float r = 1.2f + 2.2f * Random01(seed + 50u, i * 3 + 2);
        DrawGlow(canvas, Circle(at, r * 0.4f), WithAlpha(look.bokeh, 0.55f), r * 2.5f);
        canvas.Fill(Circle(at, r * 0.5f), WithAlpha(look.bokeh, 0.8f));
    }
}

// ---- playfield border and fill ----------------------------------------------------------------------

// The edge drawn along the field's outline. Even along x apart from studs every 32 px, so it
// tiles seamlessly; the top is the outer side.
void DrawBorderStrip(Canvas& canvas) {
    float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    // The band is far longer than the canvas, from -192 to 320 at width 128, so its ends and their
    // outline fall outside and the strip can be joined to itself.
    Sdf band = Box({w * 0.5f, h * 0.5f}, {w * 2.0f, h * 0.28f});
    BodyLook look = Look(1.0f, 4.0f, 8.0f, 0.0f);
    DrawBody(canvas, band, style::kBorder, look, [&](Canvas& cv, const Extent& e) {
        // The first stud sits half a period from the left edge. At width 128 the last is at 112,
        // again 16 px from the edge, so the spacing carries on across a joint.
        Sdf studs = RepeatX(Circle({16.0f, h * 0.5f}, 3.2f), 32.0f);
        cv.Fill(Grow(studs, 1.5f), WithAlpha(OutlineOf(style::kBorder), 0.45f), Blend::Atop);
        cv.Fill(studs, Shaded(studs, Tone(style::kPanelEdge, 0.1f), e.top, e.bottom, 3.0f), Blend::Atop);
        cv.Fill(Box({w * 0.5f, e.top + 3.5f}, {w * 2.0f, 1.4f}), WithAlpha(style::kWhite, 0.7f), Blend::Atop);
    });
}

// A knob to cover the joints where border strips meet at corners.
void DrawBorderCorner(Canvas& canvas) {
    BodyLook look = Look(1.0f, 4.0f, 7.0f);
    // At width 48 the radius is 16, well over the strip's half-height of about 9, so the knob
    // covers the strip ends.
    DrawBody(canvas, Circle(canvas.centre(), static_cast<float>(canvas.width()) * 0.5f - 8.0f), style::kBorder, look);
}

// The field interior: a see-through wash with a faint diamond lattice (tiles every 32 px).
void DrawFieldFill(Canvas& canvas) {
    canvas.PaintAll([](Vec2 p) {
        const float period = 32.0f;
        float u = (p.x + p.y) / period, v = (p.x - p.y) / period;
        // The distance to the nearest lattice line, counted in periods: 0 on a line, 0.5 midway.
        // The line fades out at 0.05, a little over 1 px on either side.
        float du = std::fabs(u - std::floor(u + 0.5f)), dv = std::fabs(v - std::floor(v + 0.5f));
        float line = 1.0f - SmoothStep(0.0f, 0.05f, std::min(du, dv));
        Rgba c = style::kFieldFill;
        c = Mix(c, Rgba{1, 1, 1, c.a + 0.05f}, line * 0.10f);
        return c;
    });
}

// ---- water -------------------------------------------------------------------------------------------

float WaveHeight(float x) {
    // Measured from the top of the canvas and always between 6.5 and 15.5. The sum repeats every
    // 64 px, so the strip's width must be a multiple of that.
    return 11.0f + 3.0f * std::sin(kTwoPi * x / 64.0f) + 1.5f * std::sin(kTwoPi * x / 32.0f + 1.0f);
}

// The top of a water body: a wavy crest with a foam line, periodic over the strip width.
void DrawWaterSurface(Canvas& canvas) {
    float h = static_cast<float>(canvas.height());
    Sdf below = [](Vec2 p) {
        float y = WaveHeight(p.x);
        float slope = (WaveHeight(p.x + 0.5f) - WaveHeight(p.x - 0.5f));
        // Dividing by the slope term turns the vertical gap into roughly the distance square to
        // the crest; without it the foam line would get thinner on the steep parts. The slope
        // needs no divisor, as its samples are 1 px apart.
        return (y - p.y) / std::sqrt(1.0f + slope * slope);
    };
    canvas.Fill(below, [=](const Fragment& f) {
        float t = Clamp01(f.p.y / h);
        return WithAlpha(Mix(Tone(style::kWater, 0.25f), style::kWater, t), 0.85f);
    });
    canvas.Fill(Shell(below, 2.2f), WithAlpha(style::kWhite, 0.9f));
    canvas.Fill(Move(Shell(below, 1.0f), {0.0f, 6.0f}), WithAlpha(style::kWhite, 0.25f));
}

// The body of the water, tiling in both directions: soft caustic light over blue. Periods
// divide the size so the edges meet.
void DrawWaterStrip(Canvas& canvas) {
    const float size = static_cast<float>(canvas.width());
    canvas.PaintAll([=](Vec2 p) {
        // Both axes are divided by the width, so the canvas must be square.
        float x = p.x / size, y = p.y / size;
        // Across the tile u grows by exactly 2 and the added sine makes one full turn, so the
        // pattern meets itself; v does the same downwards.
        float u = x * 2.0f + 0.25f * std::sin(kTwoPi * y);
        float v = y * 2.0f + 0.25f * std::sin(kTwoPi * x);
        float a = std::sin(kTwoPi * u), b = std::sin(kTwoPi * v);
        // Bright where either sine is near zero, which gives a net of bent lines. The next line
        // adds a fainter diagonal set along u + v.
        float c1 = 1.0f - SmoothStep(0.0f, 0.35f, std::fabs(a * b));
        float c2 = 1.0f - SmoothStep(0.0f, 0.25f, std::fabs(std::sin(kTwoPi * (u + v) * 1.0f + 1.3f)));
        float light = Clamp01(c1 * 0.55f + c2 * 0.25f);
        Rgba c = Mix(style::kWaterDeep, style::kWater, 0.65f + 0.35f * std::sin(kTwoPi * y) * 0.5f);
        c = Mix(c, style::kWhite, light * 0.35f);
        return WithAlpha(c, 0.78f);
    });
}

void DrawWaterTint(Canvas& canvas) {
    // One flat colour with no edges, so a tiny canvas is enough.
    canvas.PaintAll([](Vec2) { return style::kWaterTint; });
}

// ---- clouds and eyes ---------------------------------------------------------------------------------

struct Puff {
    // Fractions of the canvas: x of the width, but y and r of the height, so puffs stay round on a
    // wide canvas. On 256 by 128, {0.30, 0.55, 0.26} is a circle of radius 33.3 at (76.8, 70.4).
    float x, y, r;
};

void DrawCloud(Canvas& canvas, const std::vector<Puff>& puffs) {
    float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    // The capsule is the cloud's flat base, down to 0.87 h. The puffs listed below end higher, so
    // they shape the top and sides.
    Sdf cloud = Capsule({w * 0.2f, h * 0.70f}, {w * 0.8f, h * 0.70f}, h * 0.17f);
    for (const Puff& p : puffs) cloud = SmoothUnion(cloud, Circle({p.x * w, p.y * h}, p.r * h), h * 0.08f);
    // Goes first and 4 px larger, so a blue rim remains visible around the white cloud.
    canvas.Fill(Grow(cloud, 4.0f), Hex(0xA9C3E8));
    // The gradient needs the real top and bottom of the blended shape, which depend on the puffs.
    Extent e = Measure(canvas, cloud);
    canvas.Fill(cloud, [=](const Fragment& f) {
        float t = Clamp01((f.p.y - e.top) / (e.bottom - e.top));
        Rgba c = Mix(style::kWhite, Hex(0xDCE8F8), SmoothStep(0.45f, 1.0f, t));
        // A soft shadow just inside the lower rim.
        float rim = 1.0f - Clamp01(-f.distance / 8.0f);
        // Multiplying by t keeps this shading away from the upper edge.
        return Mix(c, Hex(0xC8DAF2), rim * t * 0.7f);
    });
}

void DrawEyes(Canvas& canvas, bool blink) {
    float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    for (float side : {-1.0f, 1.0f}) {
        // Both versions use the same centres, so switching to the blink does not shift the eyes.
        Vec2 c{w * 0.5f + side * w * 0.2f, h * 0.5f};
        if (blink) {
            // With y pointing down these angles give the lower part of a circle, a lid that curves
            // downwards.
            Sdf lid = Arc(c + Vec2{0.0f, -6.0f}, 16.0f, 3.5f, kPi * 0.15f, kPi * 0.85f);
            canvas.Fill(lid, style::kInk);
            continue;
        }
        Sdf white = Ellipse(c, {19.0f, 24.0f});
        BodyLook look = Look(1.0f, 4.0f, 8.0f, 0.0f);
        DrawBody(canvas, white, style::kWhite, look);
        // The offset is not multiplied by side, so both pupils look the same way instead of
        // crossing or parting.
        Vec2 pupil = c + Vec2{3.0f, 4.0f};
        canvas.Fill(Intersect(Circle(pupil, 11.0f), white), style::kInk, Blend::Atop);
        canvas.Fill(Circle(pupil + Vec2{-4.0f, -4.5f}, 4.0f), style::kWhite);
        canvas.Fill(Circle(pupil + Vec2{4.5f, 4.0f}, 1.8f), WithAlpha(style::kWhite, 0.8f));
    }
}

}  // namespace

void AddPlayfieldSprites(std::vector<SpriteDef>& out) {
    for (size_t i = 0; i < style::kBackgrounds.size(); ++i) {
        int index = static_cast<int>(i);
        // Sprites made mainly by PaintAll pass their own supersampling value; the others leave
        // that field at its default. The index is copied into the function, which outlives the
        // loop.
        out.push_back({"background" + std::to_string(i + 1), style::kBackgroundWidth, style::kBackgroundHeight, UiMeta(),
                       [index](Canvas& c) { DrawBackground(c, index); }, style::kTextureSupersample});
    }
    out.push_back({"playfield_border", 128, 32, ItemMeta(), DrawBorderStrip});
    out.push_back({"playfield_border_corner", 48, 48, ItemMeta(), DrawBorderCorner});
    out.push_back({"playfield_fill", 128, 128, ItemMeta(), DrawFieldFill, style::kTextureSupersample});
    out.push_back({"water_surface", 128, 32, ItemMeta(), DrawWaterSurface});
    out.push_back({"water_strip", style::kWaterStripSize, style::kWaterStripSize, UiMeta(), DrawWaterStrip,
                   style::kTextureSupersample});
    out.push_back({"water_tint", 16, 16, UiMeta(), DrawWaterTint, style::kTextureSupersample});
    out.push_back({"cloud1", 256, 128, UiMeta(), [](Canvas& c) {
                       DrawCloud(c, {{0.30f, 0.55f, 0.26f}, {0.50f, 0.40f, 0.34f}, {0.70f, 0.56f, 0.24f}});
                   }});
    out.push_back({"cloud2", 256, 128, UiMeta(), [](Canvas& c) {
                       DrawCloud(c, {{0.26f, 0.58f, 0.20f}, {0.42f, 0.44f, 0.28f}, {0.60f, 0.38f, 0.30f},
                                     {0.78f, 0.58f, 0.20f}});
                   }});
    out.push_back({"cloud3", 192, 128, UiMeta(), [](Canvas& c) {
                       DrawCloud(c, {{0.36f, 0.50f, 0.28f}, {0.62f, 0.46f, 0.32f}});
                   }});
    out.push_back({"eyes", 128, 64, ItemMeta(), [](Canvas& c) { DrawEyes(c, false); }});
    out.push_back({"eyes_blink", 128, 64, ItemMeta(), [](Canvas& c) { DrawEyes(c, true); }});
}

}  // namespace artgen
