#pragma once
#include <functional>

#include "tools/artgen/brush.h"

namespace artgen {

// Radius of an item's body on a reference-size canvas.
inline constexpr float kItemRadius = static_cast<float>(style::kItemSize) * style::kItemBodyRadius;

// A round item body centred on the canvas, in the house look; `decorate` paints on the body
// before its highlight.
void DrawItemBody(Canvas& canvas, Rgba base, const std::function<void(Canvas&, const Extent&)>& decorate = {});

// The white symbol of item colour `colour` with its outline and shadow.
void DrawItemSymbol(Canvas& canvas, int colour, Vec2 centre, float height);

}  // namespace artgen
