/*
 * Paints shapes given as signed distances, negative inside, with the shared shading, outline and
 * highlights. DrawBody is the main path: it measures the shape, then lays down shadow, outline,
 * shaded body, the caller's decoration and gloss, each over the last. DrawRaised paints a darker
 * side first and hands the face to DrawBody. Y grows downwards, so top is the smaller value.
 */
#include "tools/artgen/brush.h"

#include <algorithm>
#include <cmath>

namespace artgen {

BodyLook Look(float scale, float outline, float bevel, float gloss) {
    BodyLook look;
    look.scale = scale;
    look.outline = outline;
    look.bevel = bevel;
    look.gloss = gloss;
    return look;
}

// Keeps the fill's alpha, so a translucent body gets an equally translucent outline.
Rgba OutlineOf(Rgba fill) {
    Rgba ink = style::kInk;
    Rgba deep = Tone(fill, -0.55f);
    return WithAlpha(Mix(deep, ink, style::kOutlineInkMix), fill.a);
}

// The returned paint holds copies of the shape and colours, so it can outlive the arguments.
Paint Shaded(const Sdf& shape, Rgba base, float top, float bottom, float bevel) {
    const float lightLength = std::sqrt(style::kLightX * style::kLightX + style::kLightY * style::kLightY +
                                        style::kLightZ * style::kLightZ);
    const float lx = style::kLightX / lightLength, ly = style::kLightY / lightLength, lz = style::kLightZ / lightLength;
    const Rgba upper = Tone(base, style::kTopLight);
    const Rgba lower = Tone(base, -style::kBottomShade);
    // At least one pixel, so a flat or empty extent does not divide by zero.
    const float span = std::max(bottom - top, 1.0f);
    return [=](const Fragment& f) {
        float t = Clamp01((f.p.y - top) / span);
        Rgba c = Mix(upper, lower, SmoothStep(0.0f, 1.0f, t));
        // The depth comes from this paint's own shape, so the paint also shades correctly when
        // it fills a clipped part of the shape (stripes, wedges).
        float depth = -shape(f.p);
        if (bevel > 0.0f && depth < bevel) {
            // Near the edge the surface rounds away from the viewer along the distance
            // gradient; light it like a pillow.
            const float e = 0.5f;
            // Samples half a pixel to either side; distance grows outwards, so the vector points
            // out of the shape.
            Vec2 g{shape({f.p.x + e, f.p.y}) - shape({f.p.x - e, f.p.y}),
                   shape({f.p.x, f.p.y + e}) - shape({f.p.x, f.p.y - e})};
            g = Normalized(g);
            // Runs from 1 at the edge to 0 at the bevel's inner end. Squaring it gathers the tilt
            // near the edge: halfway in, only a quarter remains.
            float k = 1.0f - Clamp01(depth / bevel);
            float tilt = style::kBevelTilt * k * k;
            float s = std::sin(tilt), cz = std::cos(tilt);
            // Subtracting lz makes an untilted surface score 0, so the bevel joins the flat middle
            // without a visible step.
            float lambert = g.x * s * lx + g.y * s * ly + cz * lz - lz;
            // With a unit light vector the score lies between -(1 + lz) and 1 - lz; each branch
            // divides by its own limit so the style strengths apply at full scale.
            c = lambert >= 0.0f ? Tone(c, lambert * style::kBevelLight / (1.0f - lz))
                                : Tone(c, lambert * style::kBevelShade / (1.0f + lz));
            // Light bounced back from below picks out the rim facing away from the light, the
            // way a glossy toy looks.
            float away = -(g.x * lx + g.y * ly) / std::sqrt(lx * lx + ly * ly);
            float rim = Clamp01(1.0f - depth / (bevel * style::kRimWidth));
            if (away > 0.0f) c = Tone(c, style::kRimLight * rim * away);
        }
        return c;
    };
}

Extent Measure(const Canvas& canvas, const Sdf& shape) {
    // Starts inside out so the first hit sets all four sides; if nothing is hit, top stays above
    // bottom and the result is all zeros.
    Extent e{1e9f, -1e9f, 1e9f, -1e9f};
    // Two-pixel steps are plenty for placing gradients and highlights.
    const float step = 2.0f;
    for (float y = 0.5f; y < static_cast<float>(canvas.height()); y += step) {
        for (float x = 0.5f; x < static_cast<float>(canvas.width()); x += step) {
            if (shape({x, y}) > 0.0f) continue;
            e.top = std::min(e.top, y);
            e.bottom = std::max(e.bottom, y);
            e.left = std::min(e.left, x);
            e.right = std::max(e.right, x);
        }
    }
    if (e.top > e.bottom) return {0, 0, 0, 0};
    return e;
}

void DrawGloss(Canvas& canvas, const Sdf& area, float top, float bottom, float alpha) {
    const float span = std::max(bottom - top, 1.0f);
    // Opacity falls from top to bottom, then drops to 0.3 of that at the area's edge and recovers
    // fully 1.75 pixels in.
    canvas.Fill(
        area,
        [=](const Fragment& f) {
            float t = Clamp01((f.p.y - top) / span);
            float a = alpha * (1.0f - SmoothStep(0.0f, 1.0f, t));
            // Soften the lower rim of the highlight where it meets the body.
            a *= Clamp01(-f.distance / 2.5f + 0.3f);
            return Rgba{1, 1, 1, a};
        },
        Blend::Atop);
}

void DrawGlow(Canvas& canvas, const Sdf& shape, Rgba colour, float radius) {
    canvas.Field(shape, radius, [=](const Fragment& f) {
        // Distances inside the shape are negative and clamp to 0, so the glow is at full strength
        // there; halfway out it is a quarter. The radius must be above zero.
        float t = Clamp01(f.distance / radius);
        float a = (1.0f - t) * (1.0f - t);
        return WithAlpha(colour, colour.a * a);
    });
}

void DrawShadow(Canvas& canvas, const Sdf& shape, float offset, float softness, float alpha) {
    Sdf moved = Move(shape, {0.0f, offset});
    canvas.Field(moved, softness, [=](const Fragment& f) {
        // The fade straddles the edge, from solid at softness pixels inside to nothing at softness
        // pixels outside.
        float a = 1.0f - SmoothStep(-softness, softness, f.distance);
        return Rgba{style::kInk.r, style::kInk.g, style::kInk.b, alpha * a};
    });
}

void DrawBody(Canvas& canvas, const Sdf& shape, Rgba base, const BodyLook& look,
              const std::function<void(Canvas&, const Extent&)>& decorate) {
    const float outline = look.outline * look.scale;
    const Extent e = Measure(canvas, shape);
    // The shadow is cast by the outlined silhouette, so the outline does not swallow it.
    if (look.shadow) DrawShadow(canvas, Grow(shape, outline), 4.0f * look.scale, 4.0f * look.scale, style::kShadowAlpha);
    if (outline > 0.0f) canvas.Fill(Grow(shape, outline), OutlineOf(base));
    canvas.Fill(shape, Shaded(shape, base, e.top, e.bottom, look.bevel * look.scale));
    if (decorate) decorate(canvas, e);
    if (look.gloss > 0.0f) {
        float w = e.right - e.left, h = e.bottom - e.top;
        // Holds the highlight back from the edge: at scale 1 a bevel of 10 gives 2.5 pixels, and
        // 1.5 is the least.
        float inset = std::max(1.5f * look.scale, look.bevel * look.scale * 0.25f);
        if (look.band) {
            float cut = e.top + h * 0.42f;
            Sdf band = Intersect(Grow(shape, -inset * 1.6f), HalfPlane({0.0f, cut}, {0.0f, 1.0f}));
            DrawGloss(canvas, band, e.top, cut + h * 0.1f, look.gloss * 0.8f);
            return;
        }
        // The cap sits left of centre, towards the light. On a body 100 wide starting at 0 it is
        // centred at 44 and spans 8 to 80.
        Vec2 capCentre{(e.left + e.right) * 0.5f - w * 0.06f, e.top + h * 0.22f};
        Sdf cap = Ellipse(capCentre, {w * 0.36f, h * 0.20f});
        DrawGloss(canvas, Intersect(Grow(shape, -inset), cap), e.top, e.top + h * 0.44f, look.gloss);
        // A small hard glint sells the gloss at phone size.
        Vec2 glint{e.left + w * 0.24f, e.top + h * 0.25f};
        float glintR = std::min(w, h) * 0.045f;
        canvas.Fill(Intersect(Circle(glint, glintR), Grow(shape, -inset)), Rgba{1, 1, 1, look.gloss * 1.1f}, Blend::Atop);
    }
}

void DrawRaised(Canvas& canvas, const Sdf& face, Rgba base, float lip, const BodyLook& look) {
    // Joining the face with its lowered copy gives one silhouette, so shadow and outline run
    // around face and lip together.
    Sdf side = Union(face, Move(face, {0.0f, lip}));
    const float outline = look.outline * look.scale;
    if (look.shadow) DrawShadow(canvas, Grow(side, outline), 4.0f * look.scale, 5.0f * look.scale, style::kShadowAlpha);
    canvas.Fill(Grow(side, outline), OutlineOf(base));
    const Extent e = Measure(canvas, side);
    // A bevel of 0 leaves the side with just the vertical gradient.
    canvas.Fill(side, Shaded(side, Tone(base, -0.32f), e.top, e.bottom, 0.0f));
    // The shadow and outline are already down; drawing them again would put a dark line between
    // face and lip.
    BodyLook faceLook = look;
    faceLook.shadow = false;
    faceLook.outline = 0.0f;
    DrawBody(canvas, face, base, faceLook);
}

}  // namespace artgen
