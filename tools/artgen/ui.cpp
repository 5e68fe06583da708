// Interface pieces: panels, buttons, stars and hearts, boosts, bars, toggles, icons, spinner, hand.
#include <cmath>
#include <string>

#include "tools/artgen/catalogue.h"
#include "tools/artgen/glyphs.h"
#include "tools/artgen/item_art.h"

namespace artgen {

namespace {

// White glyph with the house outline and a soft shadow: sits on any button.
void DrawGlyph(Canvas& canvas, const Sdf& glyph, Rgba colour = style::kWhite, float scale = 1.0f) {
    // The shadow goes down first so that the body covers its middle. It is cast from the glyph
    // grown by 5 scaled pixels, so it follows the outlined size rather than the bare glyph.
    DrawShadow(canvas, Grow(glyph, 5.0f * scale), 3.0f * scale, 3.0f * scale, 0.28f);
    DrawBody(canvas, glyph, colour, Look(scale, 5.0f, 8.0f, 0.0f));
}

// ---- panels and buttons --------------------------------------------------------------------------
// Sliced sprites keep every curve inside the border and leave the middle rows and columns
// plain, so stretching the middle never distorts a corner.

constexpr int kPanelSize = 192, kPanelBorder = 60;
// Paints from back to front: rim, a translucent line round the face, the face, then a thin
// highlight on the upper rim. The curves have to end inside kPanelBorder: the rim's start at 7 and
// end at 7 + 44 = 51 pixels, the face's at 21 + 32 = 53, both short of 60.
void DrawPanel(Canvas& canvas) {
    Vec2 c = canvas.centre();
    float half = static_cast<float>(kPanelSize) * 0.5f - 7.0f;
    Sdf outer = Box(c, {half, half}, 44.0f);
    DrawBody(canvas, outer, style::kPanelEdge, Look(1.0f, 5.0f, 10.0f, 0.0f));
    Sdf face = Box(c, {half - 14.0f, half - 14.0f}, 32.0f);
    canvas.Fill(Grow(face, 2.5f), WithAlpha(OutlineOf(style::kPanelEdge), 0.55f));
    canvas.Fill(face, [=](const Fragment& f) {
        // A soft inner shadow along the top edge makes the face sit inside the rim.
        float shade = 1.0f - Clamp01(-face(f.p + Vec2{0.0f, -6.0f}) / 8.0f);
        // The face is sampled 6 pixels higher and its depth fades over 8, so away from the sides
        // the shade is full down to 6 pixels below the top edge and gone at 14. At full strength
        // it darkens the cream by a tenth.
        return Tone(style::kCream, -0.10f * shade);
    });
    // The strip spans x 47 to 145, so its round ends lie inside the 60-pixel side borders and only
    // its straight part is stretched.
    canvas.Fill(Box({c.x, c.y - half + 5.0f}, {half - 40.0f, 1.6f}, 1.6f), WithAlpha(style::kWhite, 0.65f));
}

constexpr int kInnerSize = 96, kInnerBorder = 32;
// The same layering as DrawPanel without a rim. The box starts 4 pixels in and its corners end at
// 24, inside the 32-pixel border.
void DrawInnerPanel(Canvas& canvas) {
    Vec2 c = canvas.centre();
    float half = static_cast<float>(kInnerSize) * 0.5f - 4.0f;
    Sdf box = Box(c, {half, half}, 20.0f);
    canvas.Fill(Grow(box, 2.5f), WithAlpha(OutlineOf(style::kPanelInner), 0.45f));
    canvas.Fill(box, [=](const Fragment& f) {
        // Shaded like the panel face but tighter: full down to 5 pixels below the top edge, gone
        // at 11.
        float shade = 1.0f - Clamp01(-box(f.p + Vec2{0.0f, -5.0f}) / 6.0f);
        return Tone(style::kPanelInner, -0.16f * shade);
    });
}

constexpr int kHeaderWidth = 256, kHeaderHeight = 96;
// DrawHeader and HeaderMeta both read these values, so the slice border follows the drawing when
// one of them changes.
constexpr float kHeaderFaceY = 42.0f, kHeaderHalfH = 32.0f, kHeaderCorner = 26.0f, kHeaderInset = 8.0f;
void DrawHeader(Canvas& canvas) {
    float w = static_cast<float>(kHeaderWidth);
    // The face covers y 10 to 74 of 96, which leaves 22 rows beneath it for the 8-pixel lip.
    Sdf face = Box({w * 0.5f, kHeaderFaceY}, {w * 0.5f - kHeaderInset, kHeaderHalfH}, kHeaderCorner);
    BodyLook look = Look(1.0f);
    look.band = true;
    DrawRaised(canvas, face, style::kHeaderBlue, 8.0f, look);
}

// Wide buttons: 256 x 128 with the face a little high over its lip.
constexpr int kWideWidth = 256, kWideHeight = 128;
// Shared by DrawWideButton and WideButtonMeta, so a new corner or inset moves the slice border
// too. The face covers y 12 to 100, leaving 28 rows below for the lip.
constexpr float kWideFaceY = 56.0f, kWideHalfH = 44.0f, kWideCorner = 32.0f, kWideLip = 10.0f, kWideInset = 9.0f;
void DrawWideButton(Canvas& canvas, Rgba colour) {
    float w = static_cast<float>(kWideWidth);
    Sdf face = Box({w * 0.5f, kWideFaceY}, {w * 0.5f - kWideInset, kWideHalfH}, kWideCorner);
    BodyLook look = Look(1.0f);
    look.band = true;
    DrawRaised(canvas, face, colour, kWideLip, look);
}

// The border of a raised rounded face: everything from the canvas edge to where the corner
// curves end, plus two pixels, on each side (the lip hangs inside the bottom border).
SpriteMeta RaisedMeta(int height, float faceY, float halfH, float corner, float inset) {
    // For the wide button the side is 9 + 32 + 2 = 43 and the top is 56 - 44 + 32 + 2 = 46. The
    // casts drop fractions, and the two extra pixels more than make up for that.
    int side = static_cast<int>(inset + corner) + 2;
    int top = static_cast<int>(faceY - halfH + corner) + 2;
    // Measured up from the canvas edge because y grows downwards: 128 - (56 + 44 - 32 - 2) = 62
    // for the wide button. Top and bottom must add up to less than the height to leave rows that
    // can stretch; here 46 + 62 leaves 20.
    int bottom = height - (static_cast<int>(faceY + halfH - corner) - 2);
    return SlicedMeta(side, bottom, side, top);
}
SpriteMeta WideButtonMeta() { return RaisedMeta(kWideHeight, kWideFaceY, kWideHalfH, kWideCorner, kWideInset); }
// Works out to 36 at the sides, 38 at the top and 50 at the bottom, which leaves 8 of the 96 rows
// to stretch. A larger corner radius would soon use those up.
SpriteMeta HeaderMeta() { return RaisedMeta(kHeaderHeight, kHeaderFaceY, kHeaderHalfH, kHeaderCorner, kHeaderInset); }

void DrawRoundButton(Canvas& canvas, Rgba colour) {
    Vec2 c = canvas.centre();
    // Lengths below are written for a 128-pixel canvas and scaled by s. The face sits 5 units
    // above the centre so that its lip fits beneath it.
    float s = static_cast<float>(canvas.width()) / 128.0f;
    DrawRaised(canvas, Circle(c + Vec2{0.0f, -5.0f * s}, 50.0f * s), colour, 9.0f * s, Look(s));
}

// ---- stars, hearts, gems -------------------------------------------------------------------------

void DrawStarFull(Canvas& canvas) {
    // Unlike in DrawRoundButton, s is the canvas width in pixels here, and s / 128 is the scale
    // for the line widths.
    float s = static_cast<float>(canvas.width());
    DrawBody(canvas, glyphs::Star(canvas.centre(), s * 0.92f), style::kGold, Look(s / 128.0f));
}

// Uses the same centre and 0.92 size as DrawStarFull, so one star can replace the other without
// shifting. The grown star is filled first and stays visible only as a rim round the grey one.
void DrawStarEmpty(Canvas& canvas) {
    float s = static_cast<float>(canvas.width());
    Sdf star = glyphs::Star(canvas.centre(), s * 0.92f);
    canvas.Fill(Grow(star, 5.0f * s / 128.0f), WithAlpha(style::kInk, 0.85f));
    canvas.Fill(star, [=](const Fragment& f) {
        // Hollowed: dark at the top edge where the rim shadows it.
        float shade = 1.0f - Clamp01(-star(f.p + Vec2{0.0f, -7.0f}) / 10.0f);
        // Dark down to 7 pixels below a top edge and fading out at 17. These two lengths are plain
        // pixels, so unlike the rim they do not follow the canvas size.
        return Tone(style::kGreyStar, -0.35f * shade);
    });
}

void DrawHeart(Canvas& canvas) {
    float s = static_cast<float>(canvas.width());
    DrawBody(canvas, Heart(canvas.centre() + Vec2{0.0f, 2.0f}, s * 0.82f), style::kRed, Look(s / 128.0f));
}

// The body comes first, then the facets from the callback, and the sparkle last so that it lies
// over both.
void DrawGem(Canvas& canvas) {
    float s = static_cast<float>(canvas.width());
    Vec2 c = canvas.centre() + Vec2{0.0f, 3.0f};
    Sdf gem = glyphs::Gem(c, s * 0.9f);
    DrawBody(canvas, gem, style::kGem, Look(s / 128.0f, 5.0f, 8.0f, 0.0f), [&](Canvas& cv, const Extent&) {
        // Must equal the size given to glyphs::Gem above, because the facet corners are fractions
        // of it. At 128 pixels k is 115.2, which puts the top 34.6 above c, the girdle 9.2 above
        // it and the tip 48.4 below.
        float k = s * 0.9f;
        float top = c.y - 0.30f * k, girdle = c.y - 0.08f * k, tip = c.y + 0.42f * k;
        cv.Fill(Polygon({{c.x - 0.12f * k, top}, {c.x + 0.12f * k, top}, {c.x + 0.2f * k, girdle}, {c.x - 0.2f * k, girdle}}),
                WithAlpha(style::kWhite, 0.45f), Blend::Atop);
        // Right side darkened and left side lightened, in keeping with light from the upper left;
        // the middle between them keeps the body colour.
        cv.Fill(Polygon({{c.x + 0.46f * k, girdle}, {c.x + 0.2f * k, girdle}, {c.x, tip}}), WithAlpha(Hex(0x0B6F80), 0.35f),
                Blend::Atop);
        cv.Fill(Polygon({{c.x - 0.46f * k, girdle}, {c.x - 0.2f * k, girdle}, {c.x, tip}}), WithAlpha(style::kWhite, 0.18f),
                Blend::Atop);
    });
    canvas.Fill(Grow(RegularStar(c + Vec2{-0.2f * s, -0.17f * s}, 0.09f * s, 0.02f * s, 4), 0.6f), style::kWhite);
}

// ---- boosts ----------------------------------------------------------------------------------------
// A round badge with the boost's picture; the picture matches what the boost puts on the field.

void DrawBadge(Canvas& canvas) {
    // The radius is in fixed pixels and leaves 8 on each side of a 128-pixel canvas. The boost
    // pictures are painted over the badge, so it has to be drawn before them.
    DrawBody(canvas, Circle(canvas.centre(), 56.0f), Hex(0x6CC4FF), Look(1.0f, 5.0f, 14.0f, 0.35f));
    canvas.Fill(Shell(Circle(canvas.centre(), 47.0f), 1.6f), WithAlpha(style::kWhite, 0.45f), Blend::Atop);
}

void DrawBoostFlower(Canvas& canvas) {
    DrawBadge(canvas);
    glyphs::FlowerShapes f = glyphs::Flower(canvas.centre(), 78.0f);
    DrawBody(canvas, f.petals, style::kPink, Look(0.75f));
    // Drawn after the petals so that it covers the place where they meet.
    DrawBody(canvas, f.heart, Hex(0xFFD23F), Look(0.75f, 4.0f, 6.0f));
}

void DrawBoostMulticolor(Canvas& canvas) {
    DrawBadge(canvas);
    Vec2 c = canvas.centre();
    Sdf ball = Circle(c, 32.0f);
    DrawBody(canvas, ball, style::kWhite, Look(0.8f), [&](Canvas& cv, const Extent& e) {
        for (size_t i = 0; i < style::kItems.size(); ++i) {
            // Slices start at the top and run clockwise in steps of pi/3, so six item colours fill
            // the circle exactly; another number of items needs another step. The first slice runs
            // from -90 to -30 degrees.
            float a0 = -kPi / 2.0f + static_cast<float>(i) * kPi / 3.0f;
            // The wedge radius of 36 is larger than the ball's 32, so the ball cuts the outer edge
            // and the wedge's own arc does not show. Shaded is given the whole ball rather than
            // the slice, so the six colours are shaded from one common shape.
            cv.Fill(Intersect(Wedge(c, 36.0f, a0, a0 + kPi / 3.0f), ball),
                    Shaded(ball, style::kItems[i].colour, e.top, e.bottom, 10.0f), Blend::Atop);
        }
    });
    // Covers the point where the six slices meet.
    DrawBody(canvas, Grow(RegularStar(c, 14.0f, 5.0f, 4), 1.0f), style::kWhite, Look(0.6f, 4.0f, 4.0f, 0.0f));
}

void DrawBoostSpiral(Canvas& canvas) {
    DrawBadge(canvas);
    // The ball sits 3 pixels low, which gives the star above it a little more room.
    Vec2 c = canvas.centre() + Vec2{0.0f, 3.0f};
    Sdf ball = Circle(c, 31.0f);
    DrawBody(canvas, ball, Hex(0x3C3F8C), Look(0.8f), [&](Canvas& cv, const Extent& e) {
        cv.Fill(glyphs::Spiral(c, 52.0f, 2.0f, 3.0f), Shaded(ball, Hex(0x9BE7FF), e.top, e.bottom, 10.0f), Blend::Atop);
    });
    // Minus 60 degrees points up and to the right, so the star lands about 20 pixels right of c
    // and 35 above it, just over the rim of the ball.
    Vec2 dir = FromAngle(-kPi / 3.0f);
    canvas.Fill(Grow(RegularStar(c + dir * 40.0f, 9.0f, 3.5f, 5), 0.8f), Hex(0xFFF3A0));
}

// Extra moves: a plus inside a turning arrow.
void DrawBoostMoves(Canvas& canvas) {
    DrawBadge(canvas);
    Vec2 c = canvas.centre();
    // The arc runs clockwise from -63 to 225 degrees and leaves a gap of 72 degrees at the top.
    // The triangle lies over the start of the arc, near (13, -26) from c. Joining them before
    // drawing gives one outline round the whole arrow instead of a line between shaft and head.
    Sdf arrow = Union(Arc(c, 29.0f, 6.0f, -kPi * 0.35f, kPi * 1.25f),
                      Grow(Polygon({c + Vec2{14.0f, -40.0f}, c + Vec2{34.0f, -20.0f}, c + Vec2{8.0f, -14.0f}}), 1.5f));
    DrawGlyph(canvas, arrow, style::kWhite, 0.8f);
    DrawGlyph(canvas, glyphs::Plus(c, 34.0f, 6.0f), style::kGreen, 0.8f);
}

void DrawBoostHammer(Canvas& canvas) {
    DrawBadge(canvas);
    glyphs::HammerShapes h = glyphs::Hammer(canvas.centre() + Vec2{0.0f, 2.0f}, 76.0f, -0.6f);
    // Handle before head, so that the head covers the joint; DrawHammerEffect keeps the same
    // order.
    DrawBody(canvas, h.handle, style::kWood, Look(0.7f));
    DrawBody(canvas, h.head, style::kMetal, Look(0.7f));
}

// The same two pieces as on the boost badge, but larger, without a badge, and with the Look scale
// doubled to suit.
void DrawHammerEffect(Canvas& canvas) {
    glyphs::HammerShapes h = glyphs::Hammer(canvas.centre(), 180.0f, -0.5f);
    DrawBody(canvas, h.handle, style::kWood, Look(1.4f));
    DrawBody(canvas, h.head, style::kMetal, Look(1.4f));
}

// The flash where the hammer lands.
void DrawHammerImpact(Canvas& canvas) {
    Vec2 c = canvas.centre();
    // The points reach 84 + 4 = 88 pixels, which leaves 8 on a 192-pixel canvas, the same figure
    // that is passed to the glow.
    Sdf burst = Grow(RegularStar(c, 84.0f, 44.0f, 10), 4.0f);
    DrawGlow(canvas, burst, WithAlpha(style::kGold, 0.7f), 8.0f);
    canvas.Fill(burst, Hex(0xFFE066));
    // Ten points are 0.63 radians apart, so the turn of 0.3 puts the inner points roughly between
    // the outer ones.
    canvas.Fill(Grow(RegularStar(c, 56.0f, 30.0f, 10, 0.3f), 4.0f), Hex(0xFFF7D0));
}

// ---- bars and toggles --------------------------------------------------------------------------------

void DrawProgressFrame(Canvas& canvas) {
    float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    // A corner radius equal to the half height makes both ends semicircles. The 6-pixel inset
    // holds the 5-pixel outline with one to spare.
    Sdf trough = Box({w * 0.5f, h * 0.5f}, {w * 0.5f - 6.0f, h * 0.5f - 6.0f}, h * 0.5f - 6.0f);
    canvas.Fill(Grow(trough, 5.0f), OutlineOf(style::kPanelEdge));
    canvas.Fill(trough, [=](const Fragment& f) {
        // Full shade down to 5 pixels below the top edge, gone at 12, so the trough looks sunken.
        float shade = 1.0f - Clamp01(-trough(f.p + Vec2{0.0f, -5.0f}) / 7.0f);
        return Tone(Hex(0x5B3F6E), -0.25f * shade);
    });
}

void DrawProgressFill(Canvas& canvas) {
    float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    // A pill like the trough, with its own 3-pixel inset. On the 128 x 40 canvas its ends are
    // curved up to x = 20, just inside the 22-pixel side border.
    Sdf bar = Box({w * 0.5f, h * 0.5f}, {w * 0.5f - 3.0f, h * 0.5f - 3.0f}, h * 0.5f - 3.0f);
    BodyLook look = Look(0.5f, 4.0f, 12.0f, 0.8f);
    look.band = true;
    DrawBody(canvas, bar, style::kGreen, look);
}

void DrawToggle(Canvas& canvas, bool on) {
    float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    Sdf track = Box({w * 0.5f, h * 0.5f}, {w * 0.5f - 8.0f, h * 0.5f - 10.0f}, h * 0.5f - 10.0f);
    Rgba colour = on ? style::kGreen : style::kDisabled;
    canvas.Fill(Grow(track, 5.0f), OutlineOf(colour));
    canvas.Fill(track, [=](const Fragment& f) {
        float shade = 1.0f - Clamp01(-track(f.p + Vec2{0.0f, -5.0f}) / 7.0f);
        return Tone(colour, -0.25f * shade);
    });
    // The two positions mirror each other about the middle: 94 and 34 on a 128 x 64 canvas. The
    // knob's radius of 24 is slightly more than the track's half height of 22, so it stands a
    // little proud of the track.
    float knobX = on ? w - h * 0.5f - 2.0f : h * 0.5f + 2.0f;
    DrawBody(canvas, Circle({knobX, h * 0.5f - 1.0f}, h * 0.5f - 8.0f), style::kWhite, Look(0.6f, 6.0f, 12.0f, 0.5f));
    // The check mark shares knobX and goes on after the knob, which would otherwise hide it. It
    // sets the on state apart by more than colour.
    if (on) {
        DrawBody(canvas, glyphs::Check({knobX, h * 0.5f}, 28.0f, 3.2f), style::kGreen, Look(0.5f, 4.0f, 3.0f, 0.0f));
    }
}

// ---- icons ---------------------------------------------------------------------------------------

void DrawOffMark(Canvas& canvas, Vec2 c, float s) {
    // Painted over whatever is already on the canvas, so call this after the icon's glyph.
    Sdf slash = glyphs::Slash(c, s, s * 0.06f);
    DrawBody(canvas, slash, style::kRed, Look(0.8f, 5.0f, 5.0f, 0.0f));
}

void DrawSoundIcon(Canvas& canvas, bool on) {
    Vec2 c = canvas.centre();
    float s = static_cast<float>(canvas.width()) * 0.86f;
    if (on) {
        // Speaker and waves are joined first, so they get one shadow and one outline pass. The
        // speaker has the same offset in both branches, which keeps it still when the icon changes
        // state.
        DrawGlyph(canvas, Union(glyphs::Speaker(c + Vec2{-0.08f * s, 0}, s), glyphs::SoundWaves(c + Vec2{0.02f * s, 0}, s)));
    } else {
        DrawGlyph(canvas, glyphs::Speaker(c + Vec2{-0.08f * s, 0}, s));
        DrawBody(canvas, glyphs::Cross(c + Vec2{0.26f * s, 0.0f}, s * 0.42f, s * 0.05f), style::kRed,
                 Look(0.8f, 5.0f, 4.0f, 0.0f));
    }
}

void DrawMusicIcon(Canvas& canvas, bool on) {
    Vec2 c = canvas.centre();
    float s = static_cast<float>(canvas.width()) * 0.86f;
    // The notes are the same in both states; off only adds the slash on top.
    DrawGlyph(canvas, glyphs::MusicNotes(c, s));
    if (!on) DrawOffMark(canvas, c, s);
}

// ---- ads, rating, privacy ---------------------------------------------------------------------------

void DrawVideoAdButton(Canvas& canvas) {
    float w = static_cast<float>(canvas.width());
    // This button has its own fixed numbers and is not sliced, so they need not agree with the
    // wide button's border. The face covers y 10 to 102.
    Sdf face = Box({w * 0.5f, 56.0f}, {w * 0.5f - 9.0f, 46.0f}, 36.0f);
    BodyLook look = Look(1.0f);
    look.band = true;
    DrawRaised(canvas, face, Hex(0xA160F0), 10.0f, look);
    // The centre of the face, not of the canvas, which would be 8 pixels lower.
    Vec2 c{w * 0.5f, 56.0f};
    // Shell keeps only a band of 4.5 pixels either side of the box outline, so the button colour
    // shows through round the play triangle.
    Sdf screen = Shell(Box(c, {36.0f, 26.0f}, 8.0f), 4.5f);
    DrawGlyph(canvas, Union(screen, glyphs::PlayTriangle(c + Vec2{1.0f, 0.0f}, 34.0f)));
}

// A "no" sign put over the video button when no ad is ready.
void DrawVideoAdUnavailable(Canvas& canvas) {
    Vec2 c = canvas.centre();
    // On a 64-pixel canvas r is 27, and the outline's extra 3 pixels leave 2 free at the edge.
    float r = static_cast<float>(canvas.width()) * 0.5f - 5.0f;
    canvas.Fill(Circle(c, r + 3.0f), OutlineOf(style::kRed));
    canvas.Fill(Circle(c, r), style::kWhite);
    // The ring covers radii 16 to 26, so a pixel of white remains between the red and the dark
    // outline. The bar is drawn level and then turned by 45 degrees; its ends merge into the ring.
    Sdf sign = Union(Shell(Circle(c, r - 6.0f), 5.0f), Rotate(Box(c, {r - 6.0f, 5.0f}), c, kPi / 4.0f));
    canvas.Fill(Intersect(sign, Circle(c, r - 1.0f)), style::kRed);
}

void DrawRateButton(Canvas& canvas) {
    DrawRoundButton(canvas, style::kGreen);
    // Raised by 6 pixels to sit on the button face, which DrawRoundButton places above the canvas
    // centre.
    DrawGlyph(canvas, glyphs::Star(canvas.centre() + Vec2{0.0f, -6.0f}, 66.0f), style::kGold);
}

void DrawPrivacyButton(Canvas& canvas) {
    DrawRoundButton(canvas, style::kBlue);
    Vec2 c = canvas.centre() + Vec2{0.0f, -6.0f};
    DrawGlyph(canvas, glyphs::Shield(c, 64.0f));
    // Goes on last so that it lies over the shield, one pixel above the shield's centre.
    DrawBody(canvas, glyphs::Check(c + Vec2{0.0f, -1.0f}, 34.0f, 3.5f), style::kGreen, Look(0.6f, 4.0f, 3.0f, 0.0f));
}

// ---- spinner and hand ---------------------------------------------------------------------------------

// Dots growing and brightening round the ring; the game turns the sprite.
void DrawSpinner(Canvas& canvas) {
    Vec2 c = canvas.centre();
    for (int i = 0; i < 12; ++i) {
        // Dividing by 11 rather than 12 makes t exactly 1 at the last dot. The radius grows from 4
        // to 10 and the white from 35% to fully opaque.
        float t = static_cast<float>(i) / 11.0f;
        // Twelve steps of 30 degrees, clockwise from the top. The largest dot with its dark edge
        // reaches 46 + 12.5 = 58.5 pixels, inside the 64 available.
        float a = -kPi / 2.0f + static_cast<float>(i) * kPi / 6.0f;
        Vec2 at = c + FromAngle(a) * 46.0f;
        float r = 4.0f + 6.0f * t;
        canvas.Fill(Circle(at, r + 2.5f), WithAlpha(style::kInk, 0.35f + 0.5f * t));
        canvas.Fill(Circle(at, r), WithAlpha(style::kWhite, 0.35f + 0.65f * t));
    }
}

void DrawHand(Canvas& canvas) {
    // The size of 120 must match the one in HandMeta, or the pivot no longer lies on the drawn
    // fingertip. The cuff is painted first and the hand over it.
    glyphs::HandShapes hand = glyphs::PointingHand(canvas.centre(), 120.0f);
    DrawBody(canvas, hand.cuff, style::kBlue, Look(1.0f, 5.0f, 6.0f, 0.0f), {});
    DrawBody(canvas, hand.hand, style::kWhite, Look(1.0f, 5.0f, 12.0f, 0.35f), {});
}

// Builds the hand again around (64, 64), the middle of the 128-pixel icon, only to read its
// fingertip.
SpriteMeta HandMeta() {
    // The pivot is the fingertip, so the game can put the hand's point exactly on a target.
    glyphs::HandShapes hand = glyphs::PointingHand({64.0f, 64.0f}, 120.0f);
    SpriteMeta m = UiMeta();
    // The pivot counts from the bottom-left corner while sprite pixels count down from the top,
    // hence the flip: a fingertip at y = 16 would give 1 - 0.125 = 0.875.
    m.pivot = {hand.fingertip.x / 128.0f, 1.0f - hand.fingertip.y / 128.0f};
    return m;
}

void DrawWhite(Canvas& canvas) {
    canvas.PaintAll([](Vec2) { return style::kWhite; });
}

}  // namespace

// Appends entries to out and leaves those already there alone. Nothing is painted here: an entry
// pairs a name, canvas size and metadata with the function that draws it. Several draw functions
// use fixed pixel lengths, so changing a size here may mean changing the drawing too. Lambdas
// without captures fix the colour or state where one function serves several sprites.
void AddUiSprites(std::vector<SpriteDef>& out) {
    const int icon = style::kIconSize;
    out.push_back({"panel_frame", kPanelSize, kPanelSize, SlicedMeta(kPanelBorder, kPanelBorder, kPanelBorder, kPanelBorder),
                   DrawPanel});
    out.push_back({"panel_frame_inner", kInnerSize, kInnerSize,
                   SlicedMeta(kInnerBorder, kInnerBorder, kInnerBorder, kInnerBorder), DrawInnerPanel});
    out.push_back({"panel_header", kHeaderWidth, kHeaderHeight, HeaderMeta(), DrawHeader});
    // The four wide buttons differ only in colour and share one border.
    out.push_back({"button_wide", kWideWidth, kWideHeight, WideButtonMeta(), [](Canvas& c) { DrawWideButton(c, style::kGreen); }});
    out.push_back({"button_wide_blue", kWideWidth, kWideHeight, WideButtonMeta(),
                   [](Canvas& c) { DrawWideButton(c, style::kBlue); }});
    out.push_back({"button_wide_orange", kWideWidth, kWideHeight, WideButtonMeta(),
                   [](Canvas& c) { DrawWideButton(c, style::kOrange); }});
    out.push_back({"button_wide_grey", kWideWidth, kWideHeight, WideButtonMeta(),
                   [](Canvas& c) { DrawWideButton(c, style::kDisabled); }});
    out.push_back({"button_round", icon, icon, UiMeta(), [](Canvas& c) { DrawRoundButton(c, style::kBlue); }});
    out.push_back({"button_round_green", icon, icon, UiMeta(), [](Canvas& c) { DrawRoundButton(c, style::kGreen); }});
    out.push_back({"button_round_orange", icon, icon, UiMeta(), [](Canvas& c) { DrawRoundButton(c, style::kOrange); }});
    out.push_back({"star_full", icon, icon, UiMeta(), DrawStarFull});
    out.push_back({"star_empty", icon, icon, UiMeta(), DrawStarEmpty});
    out.push_back({"heart", icon, icon, UiMeta(), DrawHeart});
    out.push_back({"gem", icon, icon, UiMeta(), DrawGem});
    out.push_back({"boost_flower", icon, icon, UiMeta(), DrawBoostFlower});
    out.push_back({"boost_multicolor", icon, icon, UiMeta(), DrawBoostMulticolor});
    out.push_back({"boost_spiral", icon, icon, UiMeta(), DrawBoostSpiral});
    out.push_back({"boost_moves", icon, icon, UiMeta(), DrawBoostMoves});
    out.push_back({"boost_hammer", icon, icon, UiMeta(), DrawBoostHammer});
    out.push_back({"hammer_effect", 192, 192, ItemMeta(), DrawHammerEffect});
    out.push_back({"hammer_impact", 192, 192, ItemMeta(), DrawHammerImpact});
    // The top and bottom borders of 28 add up to the full height of 56, so the bar is meant to
    // grow in width only; the fill does the same with 20 + 20 = 40. The side border of 30 covers
    // the round end, which stops at 6 + 22 = 28.
    out.push_back({"progress_bar_frame", 256, 56, SlicedMeta(30, 28, 30, 28), DrawProgressFrame});
    out.push_back({"progress_bar_fill", 128, 40, SlicedMeta(22, 20, 22, 20), DrawProgressFill});
    out.push_back({"toggle_on", 128, 64, UiMeta(), [](Canvas& c) { DrawToggle(c, true); }});
    out.push_back({"toggle_off", 128, 64, UiMeta(), [](Canvas& c) { DrawToggle(c, false); }});
    out.push_back({"icon_sound_on", 96, 96, UiMeta(), [](Canvas& c) { DrawSoundIcon(c, true); }});
    out.push_back({"icon_sound_off", 96, 96, UiMeta(), [](Canvas& c) { DrawSoundIcon(c, false); }});
    out.push_back({"icon_music_on", 96, 96, UiMeta(), [](Canvas& c) { DrawMusicIcon(c, true); }});
    out.push_back({"icon_music_off", 96, 96, UiMeta(), [](Canvas& c) { DrawMusicIcon(c, false); }});
    out.push_back({"icon_close", 96, 96, UiMeta(), [](Canvas& c) { DrawGlyph(c, glyphs::Cross(c.centre(), 80.0f, 8.0f)); }});
    out.push_back({"icon_pause", 96, 96, UiMeta(), [](Canvas& c) { DrawGlyph(c, glyphs::PauseBars(c.centre(), 82.0f)); }});
    out.push_back({"icon_settings", 96, 96, UiMeta(), [](Canvas& c) { DrawGlyph(c, glyphs::Gear(c.centre(), 80.0f)); }});
    out.push_back({"icon_back", 96, 96, UiMeta(), [](Canvas& c) { DrawGlyph(c, glyphs::ArrowLeft(c.centre(), 80.0f)); }});
    out.push_back({"button_video_ad", 192, 128, UiMeta(), DrawVideoAdButton});
    out.push_back({"video_ad_unavailable", 64, 64, UiMeta(), DrawVideoAdUnavailable});
    out.push_back({"button_rate", icon, icon, UiMeta(), DrawRateButton});
    out.push_back({"button_privacy", icon, icon, UiMeta(), DrawPrivacyButton});
    out.push_back({"loading_spinner", icon, icon, UiMeta(), DrawSpinner});
    out.push_back({"tutorial_hand", icon, icon, HandMeta(), DrawHand});
    // One sample per pixel is enough, since a flat colour has no edges to smooth.
    out.push_back({"ui_white", 8, 8, UiMeta(), DrawWhite, style::kTextureSupersample});
}

}  // namespace artgen
