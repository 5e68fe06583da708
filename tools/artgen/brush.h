#pragma once
#include <functional>

#include "tools/artgen/canvas.h"
#include "tools/artgen/style.h"

namespace artgen {

// The house look, shared by every generator: a dark outline, a softly shaded body lit from
// the upper left, a glassy highlight. Sizes default to the reference sprite and scale with
// `scale` (canvas size / reference size).
struct BodyLook {
    float scale = 1.0f;
    float outline = style::kOutlineWidth;
    float bevel = style::kBevelWidth;
    float gloss = style::kGlossAlpha;  // 0 for no highlight
    // Sliced sprites get a highlight band that follows the shape's top edge instead of a
    // rounded cap and glint, so stretching the middle leaves it intact.
    bool band = false;
    bool shadow = false;  // a soft drop shadow under the shape
};

// Shorthand for the looks generators ask for most.
BodyLook Look(float scale, float outline = style::kOutlineWidth, float bevel = style::kBevelWidth,
              float gloss = style::kGlossAlpha);

// Where a shape lies on the canvas (coarse scan), for gradients and highlights.
struct Extent {
    float top = 0.0f;
    float bottom = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
};
Extent Measure(const Canvas& canvas, const Sdf& shape);

// The outline colour that goes with a fill colour.
Rgba OutlineOf(Rgba fill);

// Soft shading for a shape: a top-to-bottom gradient over [top, bottom] plus a rounded rim.
Paint Shaded(const Sdf& shape, Rgba base, float top, float bottom, float bevel);

// Outline, shaded body and highlight in one call; the common case for anything solid.
// `decorate` paints on the body before the highlight goes on (stripes, patterns).
void DrawBody(Canvas& canvas, const Sdf& shape, Rgba base, const BodyLook& look = {},
              const std::function<void(Canvas&, const Extent&)>& decorate = {});

// A raised button face: a darker lip `lip` pixels deep under the face, then the face itself.
void DrawRaised(Canvas& canvas, const Sdf& face, Rgba base, float lip, const BodyLook& look = {});

// A white glassy highlight over the upper part of what is already drawn (painted atop).
void DrawGloss(Canvas& canvas, const Sdf& area, float top, float bottom, float alpha);

// A soft halo around a shape, fading to nothing `radius` pixels out.
void DrawGlow(Canvas& canvas, const Sdf& shape, Rgba colour, float radius);

// A soft shadow of the shape, offset downwards.
void DrawShadow(Canvas& canvas, const Sdf& shape, float offset, float softness, float alpha);

}  // namespace artgen
