// Obstacles and blockers: gift box, lock and key, chains, gates, wires, nested boxes, sticks.
#include <cmath>
#include <string>

#include "tools/artgen/catalogue.h"
#include "tools/artgen/glyphs.h"
#include "tools/artgen/item_art.h"

namespace artgen {

namespace {

// Builds the sprites for the blocking pieces out of signed-distance shapes and adds them to the
// sprite list. AddObstacleSprites stores a name, a pixel size and a drawing function per sprite; a
// drawing function takes its geometry from the canvas it is given, so nothing is shared between
// sprites but colours and helpers. Shapes are painted back to front, so the order of the DrawBody
// calls decides what hides what. Surface detail goes into the callback of DrawBody, blended atop
// the body so that it stays on painted pixels. Y grows downwards, so a negative y offset lies
// higher up.
constexpr Rgba kGiftRed = Hex(0xF04668);
constexpr Rgba kRibbon = Hex(0xFFD23F);

// ---- gift box ----------------------------------------------------------------------------------
// The three pieces share one frame, so the opening animation only moves the lid.

void DrawGiftBase(Canvas& canvas) {
    Vec2 c = canvas.centre();
    // The base runs from 14 px above the centre to 54 below it. The lid's lower edge is 3 px above
    // the centre, so the closed lid overlaps the base by 11 px; moving either box changes that
    // overlap.
    Sdf base = Box(c + Vec2{0.0f, 20.0f}, {42.0f, 34.0f}, 7.0f);
    DrawBody(canvas, base, kGiftRed, Look(1.0f, 5.0f, 12.0f, 0.0f), [&](Canvas& cv, const Extent& e) {
        // The strip is taller than the box (half-height 40 against 34) and then cut to it, so the
        // ribbon ends exactly at the box's edge.
        Sdf band = Intersect(Box(c + Vec2{0.0f, 20.0f}, {10.0f, 40.0f}), base);
        cv.Fill(Grow(band, 2.0f), WithAlpha(OutlineOf(kRibbon), 0.5f), Blend::Atop);
        // The shading measures from the whole box, not from the ribbon, and uses the body's own
        // bevel of 12, so the ribbon looks painted on rather than raised.
        cv.Fill(band, Shaded(base, kRibbon, e.top, e.bottom, 12.0f), Blend::Atop);
    });
}

// Paints the bow's loops first, then the lid over their lowest part, then the knot over the place
// where the loops meet. In another order the loops would lie across the lid's top edge or their
// join would show.
void DrawGiftLid(Canvas& canvas) {
    Vec2 c = canvas.centre();
    Vec2 knot = c + Vec2{0.0f, -34.0f};
    Sdf loops = Union(Rotate(Ellipse(knot + Vec2{-17.0f, -9.0f}, {19.0f, 11.0f}), knot + Vec2{-17.0f, -9.0f}, 0.45f),
                      Rotate(Ellipse(knot + Vec2{17.0f, -9.0f}, {19.0f, 11.0f}), knot + Vec2{17.0f, -9.0f}, -0.45f));
    // The holes share the tilt of the loops but sit 1 px further out, which leaves the ribbon a
    // little thicker beside the knot.
    Sdf holes = Union(Rotate(Ellipse(knot + Vec2{-18.0f, -9.0f}, {8.0f, 3.5f}), knot + Vec2{-18.0f, -9.0f}, 0.45f),
                      Rotate(Ellipse(knot + Vec2{18.0f, -9.0f}, {8.0f, 3.5f}), knot + Vec2{18.0f, -9.0f}, -0.45f));
    DrawBody(canvas, Subtract(loops, holes), kRibbon, Look(1.0f, 4.5f, 8.0f, 0.0f));
    // With a half-width of 49 against the base's 42, the lid overhangs by 7 px on each side.
    Sdf lid = Box(c + Vec2{0.0f, -17.0f}, {49.0f, 14.0f}, 6.0f);
    DrawBody(canvas, lid, Tone(kGiftRed, 0.08f), Look(1.0f, 5.0f, 9.0f, 0.5f), [&](Canvas& cv, const Extent& e) {
        Sdf band = Intersect(Box(c + Vec2{0.0f, -17.0f}, {10.0f, 20.0f}), lid);
        cv.Fill(Grow(band, 2.0f), WithAlpha(OutlineOf(kRibbon), 0.5f), Blend::Atop);
        cv.Fill(band, Shaded(lid, kRibbon, e.top, e.bottom, 9.0f), Blend::Atop);
    });
    DrawBody(canvas, Circle(knot + Vec2{0.0f, -5.0f}, 8.0f), kRibbon, Look(1.0f, 4.0f, 5.0f, 0.4f));
}

void DrawGiftBox(Canvas& canvas) {
    DrawGiftBase(canvas);
    DrawGiftLid(canvas);
}

// ---- lock and key --------------------------------------------------------------------------------

void DrawLock(Canvas& canvas) {
    Vec2 c = canvas.centre();
    Vec2 hinge = c + Vec2{0.0f, -12.0f};
    // The half circle from pi to 2 pi is the upper one because y points down. The legs end 4 px
    // below the centre while the body starts 9 px above it, so the body, drawn afterwards, hides
    // their round ends.
    Sdf shackle = Union({Arc(hinge, 25.0f, 7.0f, kPi, 2.0f * kPi), Capsule(hinge + Vec2{-25.0f, 0}, hinge + Vec2{-25.0f, 16.0f}, 7.0f),
                         Capsule(hinge + Vec2{25.0f, 0}, hinge + Vec2{25.0f, 16.0f}, 7.0f)});
    DrawBody(canvas, shackle, style::kMetal, Look(1.0f, 4.5f, 7.0f, 0.0f));
    Sdf body = Box(c + Vec2{0.0f, 22.0f}, {40.0f, 31.0f}, 10.0f);
    DrawBody(canvas, body, style::kBrass, {}, [&](Canvas& cv, const Extent&) {
        Sdf hole = Union(Circle(c + Vec2{0.0f, 15.0f}, 7.5f), Polygon({c + Vec2{-4.0f, 17.0f}, c + Vec2{4.0f, 17.0f},
                                                                        c + Vec2{6.5f, 35.0f}, c + Vec2{-6.5f, 35.0f}}));
        cv.Fill(hole, style::kInk, Blend::Atop);
    });
}

void DrawKey(Canvas& canvas) {
    Vec2 c = canvas.centre();
    Vec2 bow = c + Vec2{-30.0f, 0.0f};
    Sdf key = Subtract(Circle(bow, 21.0f), Circle(bow, 8.5f));
    // The shaft starts 20 px left of the centre and the bow's hole ends at 21.5, so the hole stays
    // open even though the shaft is added after it was cut out.
    key = Union(key, Box(c + Vec2{14.0f, 0.0f}, {34.0f, 6.5f}, 3.0f));
    key = Union(key, Box(c + Vec2{36.0f, 11.0f}, {5.5f, 9.0f}, 2.0f));
    key = Union(key, Box(c + Vec2{22.0f, 9.0f}, {4.5f, 7.0f}, 2.0f));
    // Bow, shaft and both teeth are one shape by now, so they get a single outline with no lines
    // at the joints, and one rotation about the canvas centre tilts them all by 45 degrees.
    DrawBody(canvas, Rotate(key, c, -kPi / 4.0f), style::kBrass);
}

// ---- chains --------------------------------------------------------------------------------------

void DrawChainLink(Canvas& canvas) {
    Vec2 c = canvas.centre();
    // A corner radius equal to the half-width of 17 turns the box's short ends into half circles.
    Sdf ring = Shell(Box(c, {17.0f, 33.0f}, 17.0f), 5.5f);
    DrawBody(canvas, ring, style::kSteel, Look(1.0f, 4.0f, 6.0f, 0.4f));
}

// Links seen alternately face-on and edge-on, repeating every 64 px so the strip tiles.
void DrawChainLinks(Canvas& canvas) {
    float y = static_cast<float>(canvas.height()) * 0.5f;
    // The rod spans 26 to 70 before rounding and the rings span -4 to 36 and 60 to 100, so each
    // rod reaches into the ring on either side. The canvas width must stay a multiple of 64: at
    // 128, the ring cut off at the left edge continues in the copy that starts at 124.
    Sdf edgeOn = RepeatX(Capsule({26.0f, y}, {70.0f, y}, 5.5f), 64.0f);
    Sdf faceOn = RepeatX(Shell(Box({16.0f, y}, {20.0f, 13.0f}, 13.0f), 5.0f), 64.0f);
    BodyLook look = Look(1.0f, 3.5f, 5.0f, 0.0f);
    // The rods go first so that the rims of the rings cross over them, while the rod ends still
    // show through the ring openings.
    DrawBody(canvas, edgeOn, Tone(style::kSteel, -0.12f), look);
    DrawBody(canvas, faceOn, style::kSteel, look);
}

// ---- gates ---------------------------------------------------------------------------------------

// One half of a wooden gate; the right half is the left mirrored, lit from the same side.
void DrawGateHalf(Canvas& canvas, bool right) {
    float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    // Mirrors the shape, not the finished picture; shading is worked out afterwards, which is what
    // keeps the light on the same side for both halves.
    auto place = [&](Sdf s) { return right ? MirrorX(std::move(s), w * 0.5f) : s; };
    // The outer post is thicker; the planks get shorter towards the middle, like a gate.
    std::vector<Sdf> planks;
    for (int i = 0; i < 3; ++i) {
        float x = 12.0f + static_cast<float>(i) * 19.0f;
        float top = 8.0f + static_cast<float>(i) * 6.0f;
        // The terms in top cancel at the lower end, so the planks share a bottom edge at h - 6 and
        // start at top + 6. With h = 128 they begin at 14, 20 and 26 and end at 122.
        planks.push_back(place(Box({x, h * 0.5f + top * 0.5f}, {8.0f, h * 0.5f - top * 0.5f - 6.0f}, 6.0f)));
    }
    for (const Sdf& plank : planks) DrawBody(canvas, plank, style::kWood, Look(1.0f, 4.0f, 7.0f, 0.0f));
    for (float y : {h * 0.32f, h * 0.74f}) {
        Sdf rail = place(Box({w * 0.5f, y}, {w * 0.5f - 4.0f, 7.0f}, 4.0f));
        DrawBody(canvas, rail, style::kWoodDark, Look(1.0f, 4.0f, 6.0f, 0.0f));
        // The nails sit on the centre lines of the first and last plank, and come after the rail
        // so that it does not cover them.
        for (float x : {12.0f, 50.0f}) DrawBody(canvas, place(Circle({x, y}, 3.5f)), style::kMetal, Look(1.0f, 2.0f, 2.0f, 0.0f));
    }
}

// ---- wires ---------------------------------------------------------------------------------------

// Criss-cross wire over a cell, thicker for each extra layer; tiles in both directions.
void DrawWire(Canvas& canvas, int layer) {
    // Half the wire's thickness: 2.1, 3.2 and 4.3 px for layers 1 to 3.
    const float t = 1.0f + 1.1f * static_cast<float>(layer);
    const float size = static_cast<float>(canvas.width());
    const float period = 64.0f;  // lines where x + y or x - y is a multiple of this
    auto diagonal = [=](float sign) {
        // Copies its captures because the returned function outlives this call and its sign
        // parameter.
        return [=](Vec2 p) {
            float u = (p.x + sign * p.y) / period;
            // The distance from u to the nearest whole number, turned back into pixels. The root
            // of two is there because x + y grows by that much per pixel walked straight across a
            // line. At (32, 0), u is 0.5, so the point is about 22.6 px from a line, less t.
            return std::fabs(u - std::floor(u + 0.5f)) * period / std::sqrt(2.0f) - t;
        };
    };
    Sdf wires = Union(Sdf(diagonal(1.0f)), Sdf(diagonal(-1.0f)));
    canvas.Fill(Grow(wires, 1.8f), OutlineOf(style::kMetal));
    canvas.Fill(wires, [=](const Fragment& f) {
        // Runs from 0 at the wire's edge to 1 on its centre line, so the tone goes from -0.15 to
        // 0.20 and the wire looks round.
        float across = Clamp01(-f.distance / t);
        return Tone(style::kMetal, 0.35f * across - 0.15f);
    });
    // Twisted knots where the wires cross: x and y multiples of half a period, with x + y a
    // multiple of a whole one.
    std::vector<Sdf> knots;
    const float half = period / 2.0f;
    // Both limits are inclusive so that knots on the right and bottom edges are drawn too and
    // complete the halves on the opposite edges. Row y = 0 starts at x = 0, row 32 at x = 32, row
    // 64 at 0 again. The canvas must be square, as size bounds both axes.
    for (float y = 0.0f; y <= size; y += half)
        for (float x = std::fmod(y, period); x <= size; x += period)
            knots.push_back(Rotate(Box({x, y}, {t + 2.0f, t + 0.8f}, t * 0.6f), {x, y}, kPi / 4.0f));
    DrawBody(canvas, Union(std::move(knots)), style::kMetal, Look(1.0f, 1.8f, 2.5f, 0.0f));
}

// ---- nested boxes ----------------------------------------------------------------------------------

// A wooden crate: a frame of darker boards around a panel with a diagonal brace.
void DrawCrate(Canvas& canvas, Rgba wood, const std::function<void(Canvas&, Vec2, float)>& onPanel = {}) {
    Vec2 c = canvas.centre();
    // The 7 px margin and the outline widths are fixed while the boards scale, so crates of
    // different sizes have equally heavy outlines. Widths of 128, 176 and 224 give bodies 114, 162
    // and 210 px wide. The canvas must be square.
    float half = static_cast<float>(canvas.width()) * 0.5f - 7.0f;
    float scale = static_cast<float>(canvas.width()) / 128.0f;
    float frame = 13.0f * scale;
    Sdf outer = Box(c, {half, half}, 9.0f * scale);
    Rgba dark = Tone(wood, -0.22f);
    DrawBody(canvas, outer, dark, Look(1.0f, 5.0f, 10.0f * scale, 0.0f));
    Sdf panel = Box(c, {half - frame, half - frame}, 4.0f * scale);
    canvas.Fill(Grow(panel, 2.5f), WithAlpha(OutlineOf(wood), 0.8f));
    canvas.Fill(panel, Shaded(panel, wood, c.y - half, c.y + half, 5.0f));
    // Board seams across the panel.
    for (int i = 1; i < 3; ++i) {
        // Splits the panel into three equal boards. At width 128 the panel's half-size is 44,
        // which puts the seams 14.7 px above and below the centre.
        float y = c.y - (half - frame) + static_cast<float>(i) * 2.0f * (half - frame) / 3.0f;
        canvas.Fill(Intersect(Box({c.x, y}, {half, 1.2f}), panel), WithAlpha(OutlineOf(wood), 0.45f), Blend::Atop);
    }
    // A caller's callback replaces the brace and receives the centre and half the panel's side; an
    // empty one selects the plain crate.
    if (onPanel) {
        onPanel(canvas, c, half - frame);
    } else {
        Vec2 a = c + Vec2{-(half - frame), half - frame}, b = c + Vec2{half - frame, -(half - frame)};
        // Runs from the lower left corner to the upper right; the cut removes the round ends that
        // stick out over the frame.
        Sdf brace = Intersect(Capsule(a, b, 7.0f * scale), panel);
        canvas.Fill(Grow(brace, 2.5f), WithAlpha(OutlineOf(wood), 0.8f), Blend::Atop);
        canvas.Fill(brace, Shaded(brace, dark, c.y - half, c.y + half, 4.0f), Blend::Atop);
    }
    // Corner nails.
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            DrawBody(canvas, Circle(c + Vec2{sx, sy} * (half - frame * 0.5f), 3.0f * scale), style::kMetal,
                     Look(1.0f, 1.8f, 2.0f, 0.0f));
}

void DrawColourCrate(Canvas& canvas, int colour) {
    // The colour is a zero-based index into kItems and is not checked here.
    Rgba base = style::kItems[static_cast<size_t>(colour)].colour;
    DrawCrate(canvas, base, [&](Canvas& cv, Vec2 c, float inner) { DrawItemSymbol(cv, colour, c, inner * 1.25f); });
}

// A stick blocker (a round-ended wooden rod).
void DrawStick(Canvas& canvas, bool vertical) {
    float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    // Leaves 6 px free around the rod. For 32 by 128 the radius is 10 and the axis runs from y =
    // 16 to 112, so the rounded ends reach 6 and 122.
    float r = (vertical ? w : h) * 0.5f - 6.0f;
    Vec2 a = vertical ? Vec2{w * 0.5f, r + 6.0f} : Vec2{r + 6.0f, h * 0.5f};
    Vec2 b = vertical ? Vec2{w * 0.5f, h - r - 6.0f} : Vec2{w - r - 6.0f, h * 0.5f};
    Sdf stick = Capsule(a, b, r);
    DrawBody(canvas, stick, style::kWood, Look(1.0f, 4.0f, 7.0f, 0.45f), [&](Canvas& cv, const Extent&) {
        // Wood grain: a few thin darker streaks along the stick.
        for (float o : {-0.35f, 0.25f}) {
            Vec2 off = vertical ? Vec2{o * r, 0.0f} : Vec2{0.0f, o * r};
            // The streaks cover 15 to 70 percent of the axis, which keeps them clear of the
            // rounded ends.
            cv.Fill(Capsule(a + off + (b - a) * 0.15f, a + off + (b - a) * 0.7f, 0.9f), WithAlpha(style::kWoodDark, 0.6f),
                    Blend::Atop);
        }
    });
}

}  // namespace

void AddObstacleSprites(std::vector<SpriteDef>& out) {
    const int size = style::kItemSize;
    out.push_back({"gift_box", size, size, ItemMeta(), DrawGiftBox});
    out.push_back({"gift_box_lid", size, size, ItemMeta(), DrawGiftLid});
    out.push_back({"gift_box_base", size, size, ItemMeta(), DrawGiftBase});
    out.push_back({"lock", size, size, ItemMeta(), DrawLock});
    out.push_back({"key", size, size, ItemMeta(), DrawKey});
    out.push_back({"chain_link", 64, 96, ItemMeta(), DrawChainLink});
    out.push_back({"chain_links", 128, 48, ItemMeta(), DrawChainLinks});
    out.push_back({"gate_left", 64, 128, ItemMeta(), [](Canvas& c) { DrawGateHalf(c, false); }});
    out.push_back({"gate_right", 64, 128, ItemMeta(), [](Canvas& c) { DrawGateHalf(c, true); }});
    // The layer is captured by value because the stored function outlives the loop variable; the
    // colour loop below relies on the same thing.
    for (int layer = 1; layer <= 3; ++layer)
        out.push_back({"wire_layer" + std::to_string(layer), size, size, ItemMeta(),
                       [layer](Canvas& c) { DrawWire(c, layer); }});
    out.push_back({"nested_box_small", 128, 128, ItemMeta(), [](Canvas& c) { DrawCrate(c, style::kWood); }});
    out.push_back({"nested_box_medium", 176, 176, ItemMeta(), [](Canvas& c) { DrawCrate(c, style::kWood); }});
    out.push_back({"nested_box_large", 224, 224, ItemMeta(), [](Canvas& c) { DrawCrate(c, style::kWood); }});
    for (int colour = 0; colour < static_cast<int>(style::kItems.size()); ++colour)
        out.push_back({"nested_box_color" + std::to_string(colour + 1), size, size, ItemMeta(),
                       [colour](Canvas& c) { DrawColourCrate(c, colour); }});
    out.push_back({"stick_vertical", 32, 128, ItemMeta(), [](Canvas& c) { DrawStick(c, true); }});
    out.push_back({"stick_horizontal", 128, 32, ItemMeta(), [](Canvas& c) { DrawStick(c, false); }});
}

}  // namespace artgen
