#pragma once
#include <span>
#include <string>

#include "engine/core/vector2.h"

namespace engine {

class SpriteMask;
class Transform;

// A sprite mask in the shape of a closed outline (either winding, no holes), its points in
// units from the mask object, laid out as level masks are: the outline, triangulated, is the
// mesh of a sprite on a blank 256 x 256 texture at 100 pixels per unit with its pivot in the
// middle, and the mask object is scaled by 100, so outline point (x, y) lands at (x, y) from
// the object. The caller sets the range it affects. An outline that crosses itself still gets
// a mask, with a warning that it may cover the wrong parts; null (with the log line saying
// why) when the outline cannot be a sprite mesh at all.
SpriteMask* CreateOutlineMask(const std::string& name, std::span<const Vector2> outline, Transform* parent = nullptr);

}  // namespace engine
